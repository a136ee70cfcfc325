#pragma once
// How the 16 text-mode colours of the program appear on a terminal, by the
// colour model of its description: none, 8 colours (bright ones as their
// dark colour in bold), a palette of 16 or 256, or direct colour (24-bit
// RGB values).

namespace varno {

enum class ColourModel { None, Eight, Palette, Direct };

// The model of a description with `colours` colours (colors#, 0 or less
// without) that does or does not declare RGB values (the RGB capability).
ColourModel colourModelOf(int colours, bool rgbValues);

// A terminal colour number (the argument of setaf or setab) and whether the
// colour needs bold to look bright.
struct TerminalColour {
    int colour = 0;
    bool bold = false;
    friend bool operator==(const TerminalColour&, const TerminalColour&) = default;
};

// The terminal colour of a text-mode foreground (0 black, 1 blue, 2 green
// ... 10 light green ... 15 white). On a palette the bright ones are the
// terminal's colours 8-15; on 8 colours the dark ones in bold; on direct
// colour the PC's own RGB values (green #00AA00, light green #55FF55).
TerminalColour foregroundColour(int textModeColour, ColourModel model);

// Backgrounds are never bright (on the PC the bit means blinking): a bright
// background is its dark colour.
int backgroundColour(int textModeColour, ColourModel model);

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
