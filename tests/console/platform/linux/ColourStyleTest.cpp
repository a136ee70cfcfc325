// The program's text-mode colours on terminals of 256, 16, 8 and no colours.
#include "console/platform/linux/ColourStyle.h"

#include <gtest/gtest.h>

namespace varno {
namespace {

struct ColourCase {
    int textModeColour;
    int terminalColours;
    TerminalColour expected;
};

class ForegroundColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ForegroundColours, MapsToTheTerminal) {
    const ColourCase& c = GetParam();
    const TerminalColour colour = foregroundColour(c.textModeColour, c.terminalColours);
    EXPECT_EQ(colour.colour, c.expected.colour);
    EXPECT_EQ(colour.bold, c.expected.bold);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForegroundColours,
    ::testing::Values(
        // The program's own colours: green, light green, and grey before the first change.
        ColourCase{2, 256, {2, false}}, ColourCase{10, 256, {10, false}},
        ColourCase{10, 16, {10, false}}, ColourCase{10, 8, {2, true}}, ColourCase{2, 8, {2, false}},
        ColourCase{7, 8, {7, false}}, ColourCase{7, 16, {7, false}}, ColourCase{10, 0, {2, true}},
        // Blue and red, cyan and brown change places between the two orders.
        ColourCase{1, 16, {4, false}}, ColourCase{4, 16, {1, false}}, ColourCase{3, 16, {6, false}},
        ColourCase{6, 16, {3, false}}, ColourCase{9, 16, {12, false}}, ColourCase{14, 8, {3, true}},
        ColourCase{15, 256, {15, false}}, ColourCase{0, 16, {0, false}},
        ColourCase{8, 8, {0, true}}));

TEST(BackgroundColours, AreNeverBright) {
    EXPECT_EQ(backgroundColour(0), 0);
    EXPECT_EQ(backgroundColour(1), 4);
    EXPECT_EQ(backgroundColour(7), 7);
    EXPECT_EQ(backgroundColour(8), 0);
    EXPECT_EQ(backgroundColour(9), 4);
}

}  // namespace
}  // namespace varno
