#include "terminal/ColourStyle.h"

namespace varno {

namespace {

// Text-mode colours count blue as 1 and red as 4; curses the other way round.
constexpr short cursesOrder[8] = {0 /*black*/, 4 /*blue*/,    2 /*green*/, 6 /*cyan*/,
                                  1 /*red*/,   5 /*magenta*/, 3 /*brown*/, 7 /*grey*/};
constexpr int brightColours = 8;
constexpr int sixteenColours = 16;

}  // namespace

TerminalColour foregroundColour(int textModeColour, int terminalColours) {
    const int colour = textModeColour & 15;
    const short base = cursesOrder[colour & 7];
    const bool bright = colour >= brightColours;
    if (terminalColours >= sixteenColours) {
        return {static_cast<short>(bright ? base + brightColours : base), false};
    }
    return {base, bright};
}

short backgroundColour(int textModeColour) {
    return cursesOrder[textModeColour & 7];
}

bool showsInPlainColours(int foreground, int background, int terminalColours) {
    return foregroundColour(foreground, terminalColours).colour ==
               foregroundColour(plainForeground, terminalColours).colour &&
           backgroundColour(background) == backgroundColour(plainBackground);
}

}  // namespace varno
