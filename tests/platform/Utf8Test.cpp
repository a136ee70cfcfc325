// The UTF-8 forms of one to four bytes, at the boundaries between them.
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <utility>

namespace varno {
namespace {

// Checks appendUtf8 where the length changes: U+007F is the last character of one byte and U+0080
// the first of two, U+07FF and U+0800 part two bytes from three, U+10000 is the first of four and
// U+10FFFF the last there is.
TEST(Utf8Test, FormsOfEachLength) {
    const std::pair<char32_t, std::string> cases[] = {{U'A', "A"},
                                                      {U'\u007F', "\x7f"},
                                                      {U'\u0080', "\xc2\x80"},
                                                      {U'é', "\xc3\xa9"},
                                                      {U'\u07FF', "\xdf\xbf"},
                                                      {U'\u0800', "\xe0\xa0\x80"},
                                                      {U'─', "\xe2\x94\x80"},
                                                      {U'\uFFFD', "\xef\xbf\xbd"},
                                                      {U'\U00010000', "\xf0\x90\x80\x80"},
                                                      {U'\U0001F600', "\xf0\x9f\x98\x80"},
                                                      {U'\U0010FFFF', "\xf4\x8f\xbf\xbf"}};
    for (const auto& [character, expected] : cases) {
        // Text already in the string must stay: U+0080 has to give x, C2, 80, which fails if the
        // string is replaced.
        std::string out = "x";
        appendUtf8(out, character);
        EXPECT_EQ(out, "x" + expected) << static_cast<unsigned>(character);
    }
}

}  // namespace
}  // namespace varno
