#pragma once
// How the 16 text-mode colours of the program appear on a terminal that has
// 16, 8 or no colours.
#include <cstdint>

namespace varno {

// A terminal colour and whether it needs bold to look bright.
struct TerminalColour {
    short colour = 0;
    bool bold = false;
    friend bool operator==(const TerminalColour&, const TerminalColour&) = default;
};

// The terminal colour of a text-mode colour (0 black, 1 blue, 2 green ...
// 10 light green ... 15 white). With 16 colours or more the bright ones are
// the terminal's colours 8-15; with fewer they are the dark ones in bold.
TerminalColour foregroundColour(int textModeColour, int terminalColours);

// Backgrounds are never bright (on the PC the bit means blinking): a bright
// background is its dark colour.
short backgroundColour(int textModeColour);

}  // namespace varno
