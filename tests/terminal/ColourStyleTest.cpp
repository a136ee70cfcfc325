// The program's text-mode colours on terminals of direct colour, 256, 16, 8
// and no colours.
#include "terminal/ColourStyle.h"

#include <gtest/gtest.h>

namespace varno {
namespace {

TEST(ColourModels, FollowTheDescription) {
    struct Case {
        int colours;
        bool rgb;
        ColourModel model;
    };
    const Case cases[] = {
        {-1, false, ColourModel::None},    {0, false, ColourModel::None},
        {8, false, ColourModel::Eight},    {15, false, ColourModel::Eight},
        {16, false, ColourModel::Palette}, {256, false, ColourModel::Palette},
        {88, false, ColourModel::Palette}, {1 << 24, false, ColourModel::Direct},
        {256, true, ColourModel::Direct},  {-1, true, ColourModel::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colourModelOf(c.colours, c.rgb), c.model) << c.colours << " rgb " << c.rgb;
    }
}

struct ColourCase {
    int textModeColour;
    ColourModel model;
    TerminalColour expected;
};

// The case in a failure message and in the test's name.
void PrintTo(const ColourCase& c, std::ostream* out) {
    static const char* const models[] = {"no colours", "8 colours", "a palette", "direct colour"};
    *out << "colour " << c.textModeColour << " on " << models[static_cast<int>(c.model)];
}

class ForegroundColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ForegroundColours, MapsToTheTerminal) {
    const ColourCase& c = GetParam();
    const TerminalColour colour = foregroundColour(c.textModeColour, c.model);
    EXPECT_EQ(colour.colour, c.expected.colour);
    EXPECT_EQ(colour.bold, c.expected.bold);
}

constexpr ColourModel palette = ColourModel::Palette;
constexpr ColourModel eight = ColourModel::Eight;
constexpr ColourModel direct = ColourModel::Direct;

INSTANTIATE_TEST_SUITE_P(
    Cases, ForegroundColours,
    ::testing::Values(
        // The program's own colours: green, light green, and grey before the first change.
        ColourCase{2, palette, {2, false}}, ColourCase{10, palette, {10, false}},
        ColourCase{10, eight, {2, true}}, ColourCase{2, eight, {2, false}},
        ColourCase{7, eight, {7, false}}, ColourCase{7, palette, {7, false}},
        ColourCase{10, ColourModel::None, {2, true}},
        // Direct colour: the PC's RGB values, never bold (colour 10 there would be #00000A).
        ColourCase{2, direct, {0x00AA00, false}}, ColourCase{10, direct, {0x55FF55, false}},
        ColourCase{0, direct, {0x000000, false}}, ColourCase{7, direct, {0xAAAAAA, false}},
        ColourCase{6, direct, {0xAA5500, false}},
        // Blue and red, cyan and brown change places between the two orders.
        ColourCase{1, palette, {4, false}}, ColourCase{4, palette, {1, false}},
        ColourCase{3, palette, {6, false}}, ColourCase{6, palette, {3, false}},
        ColourCase{9, palette, {12, false}}, ColourCase{14, eight, {3, true}},
        ColourCase{15, palette, {15, false}}, ColourCase{0, palette, {0, false}},
        ColourCase{8, eight, {0, true}}, ColourCase{18, palette, {2, false}}));

TEST(BackgroundColours, AreNeverBright) {
    EXPECT_EQ(backgroundColour(0, palette), 0);
    EXPECT_EQ(backgroundColour(1, palette), 4);
    EXPECT_EQ(backgroundColour(7, eight), 7);
    EXPECT_EQ(backgroundColour(8, palette), 0);
    EXPECT_EQ(backgroundColour(9, palette), 4);
    EXPECT_EQ(backgroundColour(0, direct), 0x000000);
    EXPECT_EQ(backgroundColour(10, direct), 0x00AA00);
}

}  // namespace
}  // namespace varno
