// The program's text-mode colours on terminals of direct colour, 256, 16, 8
// and no colours, and the environment's say over the description's.
#include "terminal/ColourStyle.h"

#include <gtest/gtest.h>

namespace varno {
namespace {

// Short names keep the rows of the tables below readable. direct and standard are two models, told
// apart here by black: the tables expect 0x000100 from the first and 0x000000 from the second.
constexpr ColourModel none = ColourModel::None;
constexpr ColourModel eight = ColourModel::Eight;
constexpr ColourModel sixteen = ColourModel::Sixteen;
constexpr ColourModel fixed = ColourModel::Fixed;
constexpr ColourModel direct = ColourModel::Direct;
constexpr ColourModel standard = ColourModel::StandardDirect;

// Each row describes one terminal and its environment. The rows fix an order of precedence: a
// NO_COLOR that is not empty wins over COLORTERM, a recognised COLORTERM wins over the
// description, and only then do the RGB flag and the number of colours count.
TEST(ColourModels, FollowTheDescriptionUnlessTheEnvironmentSaysOtherwise) {
    struct Case {
        const char* what;
        // -1 stands for a description that gives no number. It leads to the same model as 0 unless
        // COLORTERM asks for direct colour.
        int colours;
        bool rgb;
        // Without controls to set colours even 256 of them give no colours, but COLORTERM does not
        // need them: its row with false here still expects the standard forms.
        bool setsColours;
        // A mask of attributes that cannot go with colours, in which 32 is bold. 32 | 2 turns
        // eight colours into none, because bright colours need bold there, while 2 alone does not.
        // -1 means not given and must not be read as a mask, since it has the bold bit set too.
        int ncv;
        // Null is a variable that is not set and "" one that is set but empty. Both have rows of
        // their own, here and for NO_COLOR, and must lead to the same model.
        const char* colourTerm;
        const char* noColour;
        ColourModel model;
    };
    // The counts stand on both sides of the limits: 15 still falls to eight colours and 16 is the
    // first to give sixteen. 88 stays at sixteen because the fixed entries are expected only from
    // 256 on.
    const Case cases[] = {
        {"no colors#", -1, false, false, -1, nullptr, nullptr, none},
        {"colors#0", 0, false, true, -1, nullptr, nullptr, none},
        {"8 colours", 8, false, true, -1, nullptr, nullptr, eight},
        {"8 colours, bold not with colours (ncv)", 8, false, true, 32 | 2, nullptr, nullptr, none},
        {"8 colours, ncv without bold", 8, false, true, 2, nullptr, nullptr, eight},
        {"15 colours", 15, false, true, -1, nullptr, nullptr, eight},
        {"16 colours", 16, false, true, -1, nullptr, nullptr, sixteen},
        {"16 colours, ncv with bold: bold is not needed", 16, false, true, 32, nullptr, nullptr,
         sixteen},
        {"88 colours", 88, false, true, -1, nullptr, nullptr, sixteen},
        {"256 colours", 256, false, true, -1, nullptr, nullptr, fixed},
        {"direct colour", 1 << 24, false, true, -1, nullptr, nullptr, direct},
        {"256 with RGB", 256, true, true, -1, nullptr, nullptr, direct},
        {"colours without setaf or setab", 256, false, false, -1, nullptr, nullptr, none},
        {"RGB without colours", -1, true, false, -1, nullptr, nullptr, none},
        {"COLORTERM=truecolor on 256", 256, false, true, -1, "truecolor", nullptr, standard},
        {"COLORTERM=24bit on 8", 8, false, true, -1, "24bit", nullptr, standard},
        {"COLORTERM=truecolor without colours", -1, false, false, -1, "truecolor", nullptr,
         standard},
        {"COLORTERM=truecolor on direct", 1 << 24, false, true, -1, "truecolor", nullptr, standard},
        {"COLORTERM of another value", 256, false, true, -1, "yes", nullptr, fixed},
        {"COLORTERM empty", 256, false, true, -1, "", nullptr, fixed},
        {"COLORTERM in capitals is not the convention", 256, false, true, -1, "TRUECOLOR", nullptr,
         fixed},
        {"NO_COLOR set", 256, false, true, -1, nullptr, "1", none},
        {"NO_COLOR over COLORTERM", 256, false, true, -1, "truecolor", "yes", none},
        {"NO_COLOR empty counts as unset", 256, false, true, -1, nullptr, "", fixed},
        {"NO_COLOR empty, COLORTERM set", 8, false, true, -1, "24bit", "", standard},
    };
    for (const Case& c : cases) {
        // A new setting for each row, so that no value of the row before carries over.
        ColourSetting setting;
        setting.colours = c.colours;
        setting.rgbValues = c.rgb;
        setting.setsColours = c.setsColours;
        setting.attributesWithoutColour = c.ncv;
        setting.colourTerm = c.colourTerm;
        setting.noColour = c.noColour;
        EXPECT_EQ(colourModelOf(setting), c.model) << c.what;
    }
}

// The meaning of expected.colour depends on the model: a palette number up to 256 colours, an RGB
// value on direct colour. textModeColour is in the PC's order, where 1 is blue and 4 is red.
struct ColourCase {
    int textModeColour;
    ColourModel model;
    TerminalColour expected;
};

// The case in a failure message and in the test's name.
void PrintTo(const ColourCase& c, std::ostream* out) {
    // The value of the enumerator is the index, so the names must stand in the order of
    // ColourModel. A new model needs its name here, or the lookup reads past the end of the array.
    static const char* const models[] = {"no colours",      "8 colours",
                                         "a palette of 16", "256 colours",
                                         "direct colour",   "the standard direct forms"};
    *out << "colour " << c.textModeColour << " on " << models[static_cast<int>(c.model)];
}

class ForegroundColours : public ::testing::TestWithParam<ColourCase> {};

// The one check behind all the tables of foregrounds. Colour and bold are compared together, so a
// right number with a wrong bold fails too.
TEST_P(ForegroundColours, MapToTheTerminal) {
    const ColourCase& c = GetParam();
    EXPECT_EQ(foregroundColour(c.textModeColour, c.model), c.expected);
}

// The PC's order and the terminal's differ by swapping the bits 1 and 4: 3 is 2 + 1 and becomes 2
// + 4 = 6. The bit 8 stays in the number on sixteen colours, so 9 becomes 12, and turns into bold
// on eight, so 14 becomes 3 in bold. Bits above the lowest four are dropped: 18 is 16 + 2 and
// gives 2.
INSTANTIATE_TEST_SUITE_P(
    OnSixteenEightAndNone, ForegroundColours,
    ::testing::Values(
        // The program's own colours: green, light green, and grey before the first change.
        ColourCase{2, sixteen, {2, false}}, ColourCase{10, sixteen, {10, false}},
        ColourCase{10, eight, {2, true}}, ColourCase{2, eight, {2, false}},
        ColourCase{7, eight, {7, false}}, ColourCase{7, sixteen, {7, false}},
        ColourCase{10, none, {2, true}}, ColourCase{2, none, {2, false}},
        // Blue and red, cyan and brown change places between the two orders.
        ColourCase{1, sixteen, {4, false}}, ColourCase{4, sixteen, {1, false}},
        ColourCase{3, sixteen, {6, false}}, ColourCase{6, sixteen, {3, false}},
        ColourCase{9, sixteen, {12, false}}, ColourCase{14, eight, {3, true}},
        ColourCase{15, sixteen, {15, false}}, ColourCase{0, sixteen, {0, false}},
        ColourCase{8, eight, {0, true}}, ColourCase{18, sixteen, {2, false}}));

// On 256 colours the entries of the cube and the grey ramp nearest the PC's
// sixteen, never the themed 0-15 and never bold.
INSTANTIATE_TEST_SUITE_P(
    OnTheFixedEntries, ForegroundColours,
    ::testing::Values(ColourCase{0, fixed, {16, false}}, ColourCase{1, fixed, {19, false}},
                      ColourCase{2, fixed, {34, false}}, ColourCase{3, fixed, {37, false}},
                      ColourCase{4, fixed, {124, false}}, ColourCase{5, fixed, {127, false}},
                      ColourCase{6, fixed, {130, false}}, ColourCase{7, fixed, {248, false}},
                      ColourCase{8, fixed, {240, false}}, ColourCase{9, fixed, {63, false}},
                      ColourCase{10, fixed, {83, false}}, ColourCase{11, fixed, {87, false}},
                      ColourCase{12, fixed, {203, false}}, ColourCase{13, fixed, {207, false}},
                      ColourCase{14, fixed, {227, false}}, ColourCase{15, fixed, {231, false}}));

// Direct colour: the PC's RGB values, never bold. Black through a
// description's setaf, which takes values below 8 as palette entries, is
// the nearest value it sends as RGB; through the standard forms it is black.
INSTANTIATE_TEST_SUITE_P(OnDirectColour, ForegroundColours,
                         ::testing::Values(ColourCase{2, direct, {0x00AA00, false}},
                                           ColourCase{10, direct, {0x55FF55, false}},
                                           ColourCase{0, direct, {0x000100, false}},
                                           ColourCase{7, direct, {0xAAAAAA, false}},
                                           ColourCase{6, direct, {0xAA5500, false}},
                                           ColourCase{1, direct, {0x0000AA, false}},
                                           ColourCase{0, standard, {0x000000, false}},
                                           ColourCase{10, standard, {0x55FF55, false}},
                                           ColourCase{15, standard, {0xFFFFFF, false}}));

// A background loses the bit 8 before it is mapped, so 10 gives the same as 2 (34 on the fixed
// entries) and 8 the same as 0. It is never turned into an attribute, which would change the
// foreground instead.
TEST(BackgroundColours, AreNeverBright) {
    const struct {
        int colour;
        ColourModel model;
        int expected;
    } cases[] = {
        {0, sixteen, 0},       {1, sixteen, 4},        {7, eight, 7},    {8, sixteen, 0},
        {9, sixteen, 4},       {0, fixed, 16},         {2, fixed, 34},   {10, fixed, 34},
        {0, direct, 0x000100}, {10, direct, 0x00AA00}, {0, standard, 0}, {8, standard, 0},
    };
    for (const auto& c : cases) {
        // The ColourCase is built only for its PrintTo, which does not read the expected colour,
        // so that member can stay empty.
        EXPECT_EQ(backgroundColour(c.colour, c.model), c.expected)
            << ::testing::PrintToString(ColourCase{c.colour, c.model, {}});
    }
}

// An entry of the cube is 16 + 36 * red + 6 * green + blue, with the levels 0, 95, 135, 175, 215
// and 255. For 130 the rest is 114 = 3 * 36 + 1 * 6, which gives 0xAF5F00. The greys are 8 + 10 *
// n from 232 on: 248 has n = 16, and so 168, or 0xA8.
TEST(FixedColours, HaveTheValuesOfTheCubeAndTheGreyRamp) {
    EXPECT_EQ(fixedColourValue(16), 0x000000);
    EXPECT_EQ(fixedColourValue(34), 0x00AF00);
    EXPECT_EQ(fixedColourValue(83), 0x5FFF5F);
    EXPECT_EQ(fixedColourValue(130), 0xAF5F00);
    EXPECT_EQ(fixedColourValue(231), 0xFFFFFF);
    EXPECT_EQ(fixedColourValue(232), 0x080808);
    EXPECT_EQ(fixedColourValue(248), 0xA8A8A8);
    EXPECT_EQ(fixedColourValue(255), 0xEEEEEE);
    // The nearest entry of a value between two levels; greys where nearer.
    EXPECT_EQ(nearestFixedColour(0x00D000), 40);
    // 0x12 is 18, exactly the grey 233. 0xF0 is 240, two away from the last grey at 238 but
    // fifteen from the white of the cube, so 255 wins over 231.
    EXPECT_EQ(nearestFixedColour(0x121212), 233);
    EXPECT_EQ(nearestFixedColour(0xF0F0F0), 255);
}

TEST(StandardDirectControls, AreTheSemicolonForms) {
    EXPECT_EQ(standardDirectControl(ColourLayer::Foreground, 0x55FF55), "\x1b[38;2;85;255;85m");
    EXPECT_EQ(standardDirectControl(ColourLayer::Background, 0x000000), "\x1b[48;2;0;0;0m");
    // Three different parts show a wrong order of red, green and blue, which 0x55FF55 cannot, as
    // its red and blue are equal.
    EXPECT_EQ(standardDirectControl(ColourLayer::Foreground, 0xAA5500), "\x1b[38;2;170;85;0m");
}

}  // namespace
}  // namespace varno
