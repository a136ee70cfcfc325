#pragma once
// The text of a report as it is printed, kept in memory pages of its own: it
// grows a piece at a time without being copied as it grows (the pages are
// moved to a larger place, not copied), and is read back whole when the
// report ends. It is no file, so a limit on the size of files (ulimit -f)
// that the program runs under does not limit it.
#include <cstddef>
#include <string_view>

namespace varno {

class ReportStore {
  public:
    ReportStore() = default;
    ~ReportStore() { clear(); }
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

    std::size_t size() const { return size_; }

  private:
    // The first pages taken, then twice as many each time they are full.
    static constexpr std::size_t firstCapacity = 64 * 1024;
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace varno
