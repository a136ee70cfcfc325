#include "terminal/ColourStyle.h"

namespace varno {

namespace {

// Text-mode colours count blue as 1 and red as 4; terminals the other way round.
constexpr int terminalOrder[8] = {0 /*black*/, 4 /*blue*/,    2 /*green*/, 6 /*cyan*/,
                                  1 /*red*/,   5 /*magenta*/, 3 /*brown*/, 7 /*grey*/};
// The PC's colours as RGB values, by text-mode colour.
constexpr int pcPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                               0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr int brightColours = 8;
constexpr int paletteColours = 16;
constexpr int directColours = 1 << 24;

}  // namespace

ColourModel colourModelOf(int colours, bool rgbValues) {
    if (colours <= 0) {
        return ColourModel::None;
    }
    if (rgbValues || colours >= directColours) {
        return ColourModel::Direct;
    }
    return colours >= paletteColours ? ColourModel::Palette : ColourModel::Eight;
}

TerminalColour foregroundColour(int textModeColour, ColourModel model) {
    const int colour = textModeColour & 15;
    const int base = terminalOrder[colour & 7];
    const bool bright = colour >= brightColours;
    switch (model) {
        case ColourModel::Direct:
            return {pcPalette[colour], false};
        case ColourModel::Palette:
            return {bright ? base + brightColours : base, false};
        case ColourModel::Eight:
        case ColourModel::None:
            break;
    }
    return {base, bright};
}

int backgroundColour(int textModeColour, ColourModel model) {
    if (model == ColourModel::Direct) {
        return pcPalette[textModeColour & 7];
    }
    return terminalOrder[textModeColour & 7];
}

}  // namespace varno
