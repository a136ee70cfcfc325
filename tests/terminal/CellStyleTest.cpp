// How a cell goes to the terminal: its look in each colour model, and the
// bytes of its character in a UTF-8 locale and in one that is not.
#include "terminal/CellStyle.h"

#include <gtest/gtest.h>

#include <string>

namespace varno {
namespace {

TEST(CellStyleTest, LooksByColourModel) {
    struct Case {
        ColourModel model;
        Cell cell;
        CellLook look;
    };
    const Case cases[] = {
        // Light green on eight colours is green's string in bold: one
        // string for both.
        {ColourModel::Eight, {'A', 10, 0}, {2, 0, true}},
        {ColourModel::Eight, {'A', 2, 0}, {2, 0, false}},
        {ColourModel::Sixteen, {'A', 10, 0}, {10, 0, false}},
        {ColourModel::Fixed, {'A', 10, 8}, {10, 0, false}},
        {ColourModel::Direct, {'A', 15, 9}, {15, 1, false}},
        {ColourModel::StandardDirect, {'A', 7, 0}, {7, 0, false}},
        {ColourModel::None, {'A', 10, 0}, {-1, -1, true}},
        {ColourModel::None, {'A', 2, 4}, {-1, -1, false}},
    };
    for (const Case& c : cases) {
        const CellStyle style(c.model, true);
        EXPECT_EQ(style.look(c.cell), c.look)
            << "model " << static_cast<int>(c.model) << " colour " << int{c.cell.foreground};
    }
}

TEST(CellStyleTest, GlyphsInUtf8AndOtherwise) {
    struct Case {
        std::uint8_t code;
        const char* utf8;
        const char* ascii;
    };
    const Case cases[] = {
        {'A', "A", "A"},       {0, " ", " "},         {1, "\u263A", "?"},
        {0x7F, "\u2302", "?"}, {0xC9, "\u2554", "?"}, {0xFF, "\u00A0", "?"},
    };
    const CellStyle utf8(ColourModel::Sixteen, true);
    const CellStyle ascii(ColourModel::Sixteen, false);
    for (const Case& c : cases) {
        std::string bytes;
        utf8.appendGlyph(Cell{c.code, 2, 0}, bytes);
        EXPECT_EQ(bytes, c.utf8) << int{c.code};
        bytes.clear();
        ascii.appendGlyph(Cell{c.code, 2, 0}, bytes);
        EXPECT_EQ(bytes, c.ascii) << int{c.code};
    }
}

}  // namespace
}  // namespace varno
