#pragma once
// How the 16 text-mode colours of the program appear on a terminal. The PC's
// colours are fixed RGB values (green #00AA00, light green #55FF55); a
// terminal's first 16 palette entries are whatever its theme makes them, so
// where a terminal can show colours a theme does not repaint (the fixed
// entries of a 256-colour palette, or RGB values), those are used.
#include <string>

namespace varno {

enum class ColourModel {
    // The terminal's own colours and background, the bright ones in bold.
    None,
    // 8 colours: the bright ones are their dark colour in bold.
    Eight,
    // The palette's entries 0-15 (16 or 88 colours).
    Sixteen,
    // 256 colours: the entries of the 6x6x6 cube and the grey ramp (16-255),
    // which no theme repaints, nearest the PC's colours.
    Fixed,
    // Direct colour through the description's own strings (setaf, setab),
    // which take values below 8 as palette entries.
    Direct,
    // Direct colour through the standard forms SGR 38;2 and 48;2, which a
    // terminal that says so in COLORTERM takes whatever its description.
    StandardDirect,
};

// What the colour model is chosen from: the description's colours, and the
// environment's say (COLORTERM, NO_COLOR).
struct ColourSetting {
    // colors#, 0 or less without.
    int colours = -1;
    // Whether it declares RGB values (the RGB capability).
    bool rgbValues = false;
    // Whether it has both setaf and setab.
    bool setsColours = false;
    // ncv: the attributes that cannot go with colours (-1 without).
    int attributesWithoutColour = -1;
    // COLORTERM and NO_COLOR, nullptr where unset.
    const char* colourTerm = nullptr;
    const char* noColour = nullptr;
};

// NO_COLOR set and not empty: no colours. COLORTERM "truecolor" or "24bit":
// the standard direct forms. Otherwise the description's model; 8 colours
// only where bold goes with them, as the bright colours need it.
ColourModel colourModelOf(const ColourSetting& setting);

// A terminal colour number (the argument of setaf or setab, an RGB value on
// direct colour) and whether the colour needs bold to look bright.
struct TerminalColour {
    int colour = 0;
    bool bold = false;
    friend bool operator==(const TerminalColour&, const TerminalColour&) = default;
};

// The terminal colour of a text-mode foreground (0 black, 1 blue, 2 green
// ... 10 light green ... 15 white).
TerminalColour foregroundColour(int textModeColour, ColourModel model);

// Backgrounds are never bright (on the PC the bit means blinking): a bright
// background is its dark colour.
int backgroundColour(int textModeColour, ColourModel model);

// The entry of the 256-colour palette's cube or grey ramp (16-255) nearest
// an RGB value.
int nearestFixedColour(int rgb);
// The RGB value xterm's definition gives a fixed entry (16-255).
int fixedColourValue(int entry);

// The standard direct colour control for a foreground or background:
// ESC [ 38;2;R;G;B m, ESC [ 48;2;R;G;B m.
enum class ColourLayer { Foreground, Background };
std::string standardDirectControl(ColourLayer layer, int rgb);

// The text-mode colours most of the program's screens are drawn in, green on
// black: the look of the terminal between frames, and the black every
// cleared cell of the terminal takes.
constexpr int plainForeground = 2;
constexpr int plainBackground = 0;
// The too-small notice keeps the colours a terminal's plain text has when
// nothing sets them: white on black.
constexpr int noticeForeground = 7;
constexpr int noticeBackground = 0;

}  // namespace varno
