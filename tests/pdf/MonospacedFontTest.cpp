// The report's font, as fontconfig finds it.
#include "pdf/MonospacedFont.h"

#include <gtest/gtest.h>

#include "CodePage437Characters.h"
#include "pdf/PdfError.h"
#include "pdf/Utf8.h"

namespace varno::pdf {
namespace {

TEST(MonospacedFontTest, ReportFontIsDejaVuSansMono) {
    const MonospacedFont font = MonospacedFont::find(reportFontFamily);
    EXPECT_EQ(font.family(), "DejaVu Sans Mono");
    EXPECT_TRUE(font.file().ends_with("/DejaVuSansMono.ttf")) << font.file();
}

// No other font stands in for a character: the font has them all.
TEST(MonospacedFontTest, ReportFontHasEveryPrintableCodePage437Character) {
    const MonospacedFont font = MonospacedFont::find(reportFontFamily);
    std::u32string characters = decodeUtf8(codePage437HighCharacters);
    characters += U'\u00A0';
    for (char32_t ascii = U' '; ascii < U'\x7F'; ++ascii) {
        characters += ascii;
    }
    for (const char32_t character : characters) {
        EXPECT_TRUE(font.hasCharacter(character))
            << "no " << encodeUtf8(std::u32string(1, character)) << " in " << font.file();
    }
    // A character the font does not have is told apart.
    EXPECT_FALSE(font.hasCharacter(U'\U0001F600'));
}

TEST(MonospacedFontTest, ProportionalFontIsRefusedWithTheReason) {
    try {
        const MonospacedFont font = MonospacedFont::find("DejaVu Sans");
        FAIL() << "took " << font.family() << " (" << font.file() << ")";
    } catch (const PdfError& error) {
        const std::string reason = error.what();
        EXPECT_NE(reason.find("no monospaced font found for \"DejaVu Sans\""), std::string::npos)
            << reason;
        EXPECT_NE(reason.find("fonts-dejavu-core"), std::string::npos) << reason;
    }
}

}  // namespace
}  // namespace varno::pdf
