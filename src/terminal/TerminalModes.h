#pragma once
// The PC's own look of a terminal beyond its cells: a cursor that is a
// blinking underline in the screen's green, and a window of 80 x 25; each
// with what undoes it at the end.
#include <string>
#include <string_view>

namespace varno {

// DECSCUSR's blinking underline (CSI 3 SP q), and its "the terminal's own".
constexpr int blinkingUnderline = 3;
constexpr int ownCursorShape = 0;
// The screen's green, #00AA00, as X11 colour names have it for OSC 12.
constexpr const char* cursorGreen = "rgb:00/aa/00";

// The description's cursor strings, formatted, each empty where it has
// none: Ss with the blinking underline and with the terminal's own shape
// (Se is not always the terminal's own: xterm's is a steady block), Cs with
// the green, Cr.
struct CursorStrings {
    std::string underline;
    std::string ownShape;
    std::string green;
    std::string ownColour;
};

// The bytes that set the cursor and those that give the terminal its own
// back.
struct CursorModes {
    std::string set;
    std::string reset;
};

// The shape where the description can set it and give its own back; the
// colour where it can too and the screen has colours. rxvt-unicode takes
// OSC 12 and OSC 112 without its description saying so (its own cursor,
// the theme's foreground, vanishes on the program's black).
CursorModes cursorModesOf(const CursorStrings& strings, bool colours, std::string_view type);

// xterm's window size control: CSI 8 ; rows ; columns t.
std::string windowSizeControl(int rows, int columns);

// Why the description of the terminal type `type` (nullptr: TERM unset)
// could not be read: setupterm's error (-1: no terminfo database, 0: no
// such type) and the system's errno after it.
std::string unreadableDescription(const char* type, int setuptermError, int systemError);

}  // namespace varno
