#pragma once
// How a script command writes: to a stream, as it goes, and how its numbers
// look in CSV and JSON.
#include <cstdio>
#include <string>
#include <string_view>

namespace varno {

class ScriptOutput {
  public:
    explicit ScriptOutput(std::FILE* stream) : stream_(stream) {}
    ScriptOutput& operator<<(std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), stream_);
        return *this;
    }
    // Everything written reached the stream.
    bool flushed() { return std::fflush(stream_) == 0 && std::ferror(stream_) == 0; }

  private:
    std::FILE* stream_;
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
