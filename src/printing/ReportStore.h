#pragma once
// The text of a report as it is printed, kept in a memory file: it grows a
// piece at a time without being copied as it grows, and is read back whole,
// mapped, when the report ends.
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <string_view>

namespace varno {

class ReportStore {
  public:
    ReportStore() = default;
    ~ReportStore();
    ReportStore(const ReportStore&) = delete;
    ReportStore& operator=(const ReportStore&) = delete;

    // Adds the bytes at the end; 0, or the errno of a failure (the store is
    // then cleared).
    int append(std::string_view bytes);
    // Everything added since the last clearing, valid until the next call;
    // 0, or the errno of a failure.
    int view(std::string_view& text);
    // Forgets the text; the memory it took is given back.
    void clear();

    std::size_t size() const { return written_ + buffered_; }

  private:
    int flush();
    void unmap();

    static constexpr std::size_t bufferSize = 64 * 1024;
    int fd_ = -1;
    // Bytes in the file, and bytes in the buffer after them.
    std::size_t written_ = 0;
    std::size_t buffered_ = 0;
    std::array<char, bufferSize> buffer_{};
    void* mapped_ = nullptr;
    std::size_t mappedSize_ = 0;
};

}  // namespace varno
