#pragma once
// What a helper program said, kept within a bound: only the last few
// kilobytes of its output stay, so that one that never stops talking costs
// no more memory, and its last line is the one reported.
#include <cstddef>
#include <string>
#include <string_view>

namespace varno {

// The bytes a MessageTail keeps by default: many lines of any message.
constexpr std::size_t messageTailCapacity = 8192;

class MessageTail {
  public:
    explicit MessageTail(std::size_t capacity = messageTailCapacity) : capacity_(capacity) {}

    // Appends what was read; the oldest bytes go beyond the capacity.
    void add(std::string_view bytes);

    // The last line that says something (blanks and line ends at its end
    // left out); empty when nothing was said.
    std::string lastLine() const;

    // The bytes kept, at most the capacity.
    const std::string& kept() const { return kept_; }

  private:
    std::size_t capacity_;
    std::string kept_;
};

}  // namespace varno
