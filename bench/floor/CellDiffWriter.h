#pragma once
// The bytes that turn one screen into the next on an xterm-like terminal of
// 256 colours, as few as reasonable: only the changed cells, reached by the
// shortest cursor move (or by writing the unchanged cells in between again
// where that is shorter), colours (the palette's fixed entries) set only when
// they change, and a row's blank end cleared with EL where that is shorter
// than writing it.
#include <string>

#include "FloorFrames.h"

namespace varno::bench {

// What the terminal's description lets the floor use, as far as it changes
// the least bytes: erasing in the current background (bce), and moves along
// a row or a column (hpa, vpa).
struct FloorTerminal {
    bool erasesInColour = true;
    bool movesAlongLines = true;
};

class CellDiffWriter {
  public:
    // The UTF-8 text of each code page 437 character.
    CellDiffWriter(const char* const* glyphText, FloorTerminal terminal)
        : glyphText_(glyphText), terminal_(terminal) {}

    // The terminal's cursor and colours are now these (after a clear, say).
    void assume(int row, int column, int colours);
    // Appends the bytes that change what the terminal shows from `shown` to
    // `next`, the cursor last.
    void write(const CellGrid& shown, const CellGrid& next, std::string& out);

  private:
    // The terminal's state: the cursor (column 81: just past column 80, the
    // line wrap pending) and the colours, -1 where unknown.
    struct State {
        int row = -1;
        int column = -1;
        int foreground = -1;
        int background = -1;
    };
    void writeRow(const CellGrid& shown, const CellGrid& next, int row, State& state,
                  std::string& out) const;
    void writeCells(const CellGrid& next, int row, const bool* changed, int from, int to,
                    State& state, std::string& out) const;
    void moveTo(const CellGrid& next, int row, int column, State& state, std::string& out) const;
    void setColours(int colours, bool blank, State& state, std::string& out) const;
    bool rewritable(const CellGrid& next, int row, int from, int to, const State& state) const;

    const char* const* glyphText_;
    FloorTerminal terminal_;
    State state_;
};

}  // namespace varno::bench
