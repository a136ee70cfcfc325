// Decoding the job text: every valid character as it is, every byte of a
// broken one as a replacement character, so no text is lost or runs together.
#include "pdf/Utf8.h"

#include <gtest/gtest.h>

#include "CodePage437Characters.h"

namespace varno::pdf {
namespace {

struct DecodeCase {
    const char* what;
    std::string bytes;
    std::u32string characters;
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.what;
}

class Utf8Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, GivesTheCharacters) {
    EXPECT_EQ(decodeUtf8(GetParam().bytes), GetParam().characters);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, Utf8Decoding,
    ::testing::Values(
        DecodeCase{"one to four bytes", "a\u00E9\u2554\U0001F600", U"a\u00E9\u2554\U0001F600"},
        DecodeCase{"a stray continuation byte", "a\200b", U"a\uFFFDb"},
        DecodeCase{"a lead byte without its continuation", "\342\225b", U"\uFFFD\uFFFDb"},
        DecodeCase{"cut off at the end", "a\xE2", U"a\uFFFD"},
        DecodeCase{"an overlong form", "\xC0\xAF\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"a surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}));

TEST(Utf8Test, CodePage437CharactersComeBackThroughDecodingAndEncoding) {
    const std::u32string characters = decodeUtf8(codePage437HighCharacters);
    EXPECT_EQ(characters.size(), 127u);
    EXPECT_EQ(encodeUtf8(characters), codePage437HighCharacters);
}

}  // namespace
}  // namespace varno::pdf
