#pragma once
// The text a print job hands to the spooler or to a file: UTF-8, a line at a
// time, without the line ends after its last form feed.
#include <cstdint>
#include <optional>
#include <string>

namespace varno {

// The bytes the spooler gets for one printed code page 437 character: ASCII
// and the control characters (carriage return, line feed, form feed) as they
// are, the codes 128-255 in UTF-8.
std::string spoolerBytes(std::uint8_t code);

class JobText {
  public:
    // Takes one printed character. At a line feed, the line's bytes (and
    // those held back before it) are ready: they are returned, to be
    // written at once.
    std::optional<std::string> add(std::uint8_t code);

    // The job is complete: what is left to write. Line ends that follow the
    // last form feed, with nothing else after it, are dropped: a spooler's
    // text filter would start an empty page for them.
    std::string finish();

  private:
    std::string pending_;
    // Carriage returns and line feeds since the last form feed, written only
    // once something else follows them.
    std::string heldLineEnds_;
    bool afterFormFeed_ = false;
};

}  // namespace varno
