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

// The text-mode colours most of the program's screens are drawn in, green on
// black, are the terminal's plain colours (ncurses' colour pair 0). ncurses
// goes back to the plain colours at the end of every refresh; a refresh whose
// last cell is in them (the clock at the main menu, most text) then sends no
// colour change at all.
constexpr int plainForeground = 2;
constexpr int plainBackground = 0;
// The too-small notice keeps the colours a terminal's plain text has when
// nothing sets them: white on black.
constexpr int noticeForeground = 7;
constexpr int noticeBackground = 0;

// Whether a cell of these text-mode colours shows in the plain colours on a
// terminal of that many colours (bold aside, which is not a colour).
bool showsInPlainColours(int foreground, int background, int terminalColours);

}  // namespace varno
