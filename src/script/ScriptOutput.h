#pragma once
// How a script command writes: to a stream, as it goes, and how its numbers
// look in CSV and JSON.
#include <cstdio>
#include <string>
#include <string_view>

namespace varno {

// Gathers what is written into pieces of a fixed size, each handed to the
// stream whole: a row is a dozen short texts, and the memory stays the same
// however many rows there are.
class ScriptOutput {
  public:
    explicit ScriptOutput(std::FILE* stream) : stream_(stream) { pending_.reserve(pieceSize); }
    ScriptOutput& operator<<(std::string_view text) {
        pending_.append(text);
        if (pending_.size() >= pieceSize) {
            handOn();
        }
        return *this;
    }
    // Everything written reached the stream.
    bool flushed() {
        handOn();
        return std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    }

  private:
    static constexpr std::size_t pieceSize = 16384;

    void handOn() {
        std::fwrite(pending_.data(), 1, pending_.size(), stream_);
        pending_.clear();
    }

    std::FILE* stream_;
    std::string pending_;
};

// An amount as the masks show it, in cents: "-12.30", "0.05". Locale-free.
std::string moneyText(double amount);
// A whole count (a year, a month, a payment number) in digits; other values
// as the shortest decimal that reads back as them.
std::string countText(double value);
// The shortest decimal that reads back as the value, a valid JSON number.
std::string shortestText(double value);
// A JSON string of a UTF-8 text, with its quotes.
std::string jsonString(std::string_view text);

// The line end of CSV (RFC 4180).
inline constexpr std::string_view csvLineEnd = "\r\n";

}  // namespace varno
