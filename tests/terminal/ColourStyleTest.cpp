// The program's text-mode colours on terminals of 256, 16, 8 and no colours.
#include "terminal/ColourStyle.h"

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

// Which cells show in the plain colours (ncurses' pair 0, green on black):
// by the terminal colour they come out as, so light green is plain on a
// terminal of 8 colours (green in bold) and not on one of 16.
struct PlainCase {
    int foreground;
    int background;
    int terminalColours;
    bool plain;
};

class PlainColours : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainColours, FollowTheTerminalColour) {
    const PlainCase& c = GetParam();
    EXPECT_EQ(showsInPlainColours(c.foreground, c.background, c.terminalColours), c.plain)
        << c.foreground << " on " << c.background << " with " << c.terminalColours << " colours";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlainColours,
                         ::testing::Values(PlainCase{2, 0, 256, true}, PlainCase{2, 0, 8, true},
                                           // A bright background is its dark colour.
                                           PlainCase{2, 8, 16, true}, PlainCase{10, 0, 16, false},
                                           PlainCase{10, 0, 256, false}, PlainCase{10, 0, 8, true},
                                           PlainCase{7, 0, 256, false}, PlainCase{2, 1, 256, false},
                                           PlainCase{0, 2, 16, false},
                                           PlainCase{18, 16, 256, true}));

}  // namespace
}  // namespace varno
