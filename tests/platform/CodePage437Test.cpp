// The code page 437 table against known characters, against glibc's own
// IBM437 converter, and back.
#include "platform/CodePage437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <set>

namespace varno {
namespace {

// Checks the mapping between code page 437 and Unicode from several sides: samples with their
// characters spelled out, the codes from 128 on against iconv, and a round trip through
// cp437ToUnicode and unicodeToCp437. The samples also cover codes below 32 and code 127, which
// show as glyphs here and which the iconv comparison leaves out.
struct GlyphCase {
    int code;
    char32_t character;
};

// The case in a failure message and in the test's name.
void PrintTo(const GlyphCase& c, std::ostream* out) {
    *out << "code " << c.code;
}

class CodePage437Glyphs : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(CodePage437Glyphs, CodeShowsAsItsCharacter) {
    EXPECT_EQ(static_cast<std::uint32_t>(cp437ToUnicode(GetParam().code)),
              static_cast<std::uint32_t>(GetParam().character));
}

INSTANTIATE_TEST_SUITE_P(
    Samples, CodePage437Glyphs,
    ::testing::Values(GlyphCase{0x00, U' '}, GlyphCase{0x01, U'☺'}, GlyphCase{0x02, U'☻'},
                      GlyphCase{0x07, U'•'}, GlyphCase{0x0D, U'♪'}, GlyphCase{0x1B, U'←'},
                      GlyphCase{0x1F, U'▼'}, GlyphCase{0x20, U' '}, GlyphCase{'A', U'A'},
                      GlyphCase{'~', U'~'}, GlyphCase{0x7F, U'⌂'}, GlyphCase{0x80, U'Ç'},
                      GlyphCase{0x82, U'é'}, GlyphCase{0x9C, U'£'}, GlyphCase{0x9E, U'₧'},
                      GlyphCase{0xAB, U'½'}, GlyphCase{0xB0, U'░'}, GlyphCase{0xB3, U'│'},
                      GlyphCase{0xC4, U'─'}, GlyphCase{0xC9, U'╔'}, GlyphCase{0xDB, U'█'},
                      GlyphCase{0xE1, U'ß'}, GlyphCase{0xE3, U'π'}, GlyphCase{0xE6, U'µ'},
                      GlyphCase{0xF8, U'°'}, GlyphCase{0xFA, U'·'}, GlyphCase{0xFE, U'■'},
                      GlyphCase{0xFF, U'\u00A0'}));

// glibc knows the code page as IBM437 for the codes 128-255.
TEST(CodePage437Test, HighHalfMatchesTheSystemConverter) {
    // The byte order is named so that iconv writes no byte order mark, which would take up the
    // four bytes of room in out. Those bytes are read directly as a char32_t, which fits a
    // little-endian machine.
    iconv_t converter = iconv_open("UTF-32LE", "IBM437");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        GTEST_SKIP() << "no IBM437 converter on this system";
    }
    for (int code = 0x80; code <= 0xFF; ++code) {
        char in = static_cast<char>(code);
        char32_t out = 0;
        // iconv moves the pointers and counts down what is left, so all four are set afresh for
        // each code.
        char* inPointer = &in;
        char* outPointer = reinterpret_cast<char*>(&out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        ASSERT_NE(iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft),
                  static_cast<std::size_t>(-1));
        EXPECT_EQ(static_cast<std::uint32_t>(cp437ToUnicode(static_cast<std::uint8_t>(code))),
                  static_cast<std::uint32_t>(out))
            << "code " << std::hex << code;
    }
    iconv_close(converter);
}

TEST(CodePage437Test, EveryCodeHasItsOwnCharacterAndComesBack) {
    std::set<char32_t> seen;
    // Starts at 1 because code 0 shows as a blank, just as 0x20 does: it would repeat a character,
    // and a blank can come back as only one code.
    for (int code = 1; code <= 0xFF; ++code) {
        const char32_t character = cp437ToUnicode(static_cast<std::uint8_t>(code));
        EXPECT_TRUE(seen.insert(character).second) << "code " << code << " repeats a character";
        EXPECT_EQ(unicodeToCp437(character), std::optional<std::uint8_t>(code)) << "code " << code;
    }
}

TEST(CodePage437Test, CharactersWithoutACodeAreRefused) {
    EXPECT_EQ(unicodeToCp437(U'€'), std::nullopt);
    // Its low byte is 0, so a lookup that cut the character down to eight bits would wrongly find
    // a code.
    EXPECT_EQ(unicodeToCp437(U'\u0100'), std::nullopt);
    EXPECT_EQ(unicodeToCp437(U'\U0001F600'), std::nullopt);
}

}  // namespace
}  // namespace varno
