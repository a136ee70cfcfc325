#include "terminal/ColourStyle.h"

#include <cstdio>
#include <string_view>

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
constexpr int fixedPaletteColours = 256;
constexpr int directColours = 1 << 24;
// Bold among the attributes that cannot go with colours (ncv).
constexpr int boldWithoutColour = 32;

// The 256-colour palette: a 6x6x6 cube from entry 16, then 24 greys.
constexpr int firstCubeEntry = 16;
constexpr int cubeLevels[6] = {0, 95, 135, 175, 215, 255};
constexpr int firstGreyEntry = 232;
constexpr int greys = 24;
constexpr int firstGrey = 8;
constexpr int greyStep = 10;

// A description's setaf and setab take values below this as palette entries.
constexpr int lowestDirectValue = 8;
// The least green step: a near black the description sends as RGB.
constexpr int nearBlackGreen = 0x000100;

int red(int rgb) {
    return rgb >> 16 & 0xFF;
}
int green(int rgb) {
    return rgb >> 8 & 0xFF;
}
int blue(int rgb) {
    return rgb & 0xFF;
}

int squaredDistance(int a, int b) {
    const int r = red(a) - red(b);
    const int g = green(a) - green(b);
    const int bl = blue(a) - blue(b);
    return r * r + g * g + bl * bl;
}

int rgbOf(int r, int g, int b) {
    return r << 16 | g << 8 | b;
}

// The RGB value of a text-mode colour as the description can send it.
int directValue(int rgb, ColourModel model) {
    if (model == ColourModel::Direct && rgb < lowestDirectValue) {
        return rgb | nearBlackGreen;
    }
    return rgb;
}

bool saysDirectColour(const char* colourTerm) {
    if (colourTerm == nullptr) {
        return false;
    }
    const std::string_view value(colourTerm);
    return value == "truecolor" || value == "24bit";
}

}  // namespace

ColourModel colourModelOf(const ColourSetting& setting) {
    if (setting.noColour != nullptr && *setting.noColour != '\0') {
        return ColourModel::None;
    }
    if (saysDirectColour(setting.colourTerm)) {
        return ColourModel::StandardDirect;
    }
    if (setting.colours <= 0 || !setting.setsColours) {
        return ColourModel::None;
    }
    if (setting.rgbValues || setting.colours >= directColours) {
        return ColourModel::Direct;
    }
    if (setting.colours >= fixedPaletteColours) {
        return ColourModel::Fixed;
    }
    if (setting.colours >= paletteColours) {
        return ColourModel::Sixteen;
    }
    const bool boldWithColours = setting.attributesWithoutColour <= 0 ||
                                 (setting.attributesWithoutColour & boldWithoutColour) == 0;
    return boldWithColours ? ColourModel::Eight : ColourModel::None;
}

TerminalColour foregroundColour(int textModeColour, ColourModel model) {
    const int colour = textModeColour & 15;
    const int base = terminalOrder[colour & 7];
    const bool bright = colour >= brightColours;
    switch (model) {
        case ColourModel::Direct:
        case ColourModel::StandardDirect:
            return {directValue(pcPalette[colour], model), false};
        case ColourModel::Fixed:
            return {nearestFixedColour(pcPalette[colour]), false};
        case ColourModel::Sixteen:
            return {bright ? base + brightColours : base, false};
        case ColourModel::Eight:
        case ColourModel::None:
            break;
    }
    return {base, bright};
}

int backgroundColour(int textModeColour, ColourModel model) {
    return foregroundColour(textModeColour & 7, model).colour;
}

int fixedColourValue(int entry) {
    if (entry >= firstGreyEntry) {
        const int level = firstGrey + greyStep * (entry - firstGreyEntry);
        return rgbOf(level, level, level);
    }
    const int cube = entry - firstCubeEntry;
    return rgbOf(cubeLevels[cube / 36 % 6], cubeLevels[cube / 6 % 6], cubeLevels[cube % 6]);
}

int nearestFixedColour(int rgb) {
    int nearest = firstCubeEntry;
    int nearestDistance = squaredDistance(rgb, fixedColourValue(nearest));
    for (int entry = firstCubeEntry + 1; entry < firstGreyEntry + greys; ++entry) {
        const int distance = squaredDistance(rgb, fixedColourValue(entry));
        if (distance < nearestDistance) {
            nearest = entry;
            nearestDistance = distance;
        }
    }
    return nearest;
}

std::string standardDirectControl(ColourLayer layer, int rgb) {
    char text[32];
    std::snprintf(text, sizeof text, "\x1b[%d;2;%d;%d;%dm",
                  layer == ColourLayer::Foreground ? 38 : 48, red(rgb), green(rgb), blue(rgb));
    return text;
}

}  // namespace varno
