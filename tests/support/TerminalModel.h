#pragma once
// A terminal that takes bytes as an xterm-like terminal of one description
// does, for the tests and the benchmarks that check what a writer's bytes
// show: cursor placement and moves, erasing (in the current background where
// the description has bce, in the terminal's own where it has not), the
// colours of SGR (the 8 ANSI colours and their bright ones, 256 palette
// numbers, direct RGB values in their ';' and ':' forms), bold and the other
// attributes, the right margin as am and xenl make it, scrolling regions,
// the alternate screen, the cursor's shape and colour. Bytes may come in
// pieces cut anywhere. Every sequence it does not know is noted as a
// problem instead of guessed at.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varno::testing {

// A colour as the terminal shows it.
struct ShownColour {
    enum class Kind { Own, Palette, Rgb };
    Kind kind = Kind::Own;
    int value = 0;
    friend bool operator==(const ShownColour&, const ShownColour&) = default;
    static ShownColour own() { return {}; }
    static ShownColour palette(int number) { return {Kind::Palette, number}; }
    static ShownColour rgb(int value) { return {Kind::Rgb, value}; }
};
// "the terminal's own", "colour 34", "#00AA00".
std::string describe(const ShownColour& colour);

namespace attribute {
constexpr std::uint8_t bold = 1, dim = 2, underline = 4, blink = 8, reverse = 16, hidden = 32;
}

struct ShownCell {
    // The bytes of the character (UTF-8), a blank after erasing.
    std::string glyph = " ";
    ShownColour foreground;
    ShownColour background;
    std::uint8_t attributes = 0;
    bool bold() const { return (attributes & attribute::bold) != 0; }
    friend bool operator==(const ShownCell&, const ShownCell&) = default;
};
// "'A' in colour 34 on colour 16, bold".
std::string describe(const ShownCell& cell);

// What the terminal shows at one moment: rows of cells and the cursor
// (0-based).
struct ShownScreen {
    std::vector<std::vector<ShownCell>> cells;
    int cursorRow = 0;
    int cursorColumn = 0;
    int rows() const { return static_cast<int>(cells.size()); }
    int columns() const { return cells.empty() ? 0 : static_cast<int>(cells.front().size()); }
    const ShownCell& at(int row, int column) const {
        return cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    // The characters of a row, as UTF-8.
    std::string rowText(int row) const;
};

// What differs between the terminals the model stands for.
struct TerminalTraits {
    // am: writing the last column moves on to the next row.
    bool autoMargins = true;
    // xenl: after the last column the cursor waits to wrap.
    bool waitsToWrap = true;
    // bce: erased cells take the current background.
    bool erasesInColour = true;
    // The cursor may move while bold is on (msgr); where not, a move in
    // bold is a problem.
    bool movesInBold = true;
    // For a writer that never leans on the terminal's edges: a character
    // or a relative move while the cursor waits to wrap, a move beyond the
    // terminal, a backspace in the first column, are problems.
    bool strictEdges = false;
};

// The cursor as DECSCUSR (CSI n SP q) and OSC 12 / OSC 112 set it.
struct CursorLook {
    // 0: the terminal's own shape; 1 blinking block ... 3 blinking
    // underline, 4 steady underline ...
    int shape = 0;
    // The colour OSC 12 set, as sent ("#00AA00", "rgb:00/aa/00"); empty:
    // the terminal's own.
    std::string colour;
};

class TerminalModel {
  public:
    TerminalModel(int rows, int columns, TerminalTraits traits = {});

    // The size changes; the cells a terminal adds show its own colours and
    // the cells it had stay where they were.
    void resize(int rows, int columns);
    void feed(std::string_view bytes);

    const ShownScreen& screen() const { return screen_; }
    const ShownCell& cell(int row, int column) const { return screen_.at(row, column); }
    int rows() const { return screen_.rows(); }
    int columns() const { return screen_.columns(); }
    int cursorRow() const { return screen_.cursorRow; }
    int cursorColumn() const { return screen_.cursorColumn; }
    bool waitingToWrap() const { return wrapPending_; }
    bool alternateScreen() const { return alternate_; }
    const CursorLook& cursor() const { return cursorLook_; }
    // The current attributes, as a cell written now would take them.
    const ShownCell& pen() const { return pen_; }
    // How many times the screen scrolled (a line feed on the bottom row, or
    // a character written past the bottom right cell).
    int scrolls() const { return scrolls_; }
    // The sequences it did not know and the edges a strict writer must not
    // lean on, as text; empty if there were none.
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    void printable(std::string glyph);
    void control(char byte);
    void escape(char final);
    void controlSequence();
    void operatingCommand();
    void selectGraphicRendition(const std::string& parameters);
    void setModes(bool on);
    void lineFeed();
    void scrollUp(int count);
    void scrollDown(int count);
    void erase(int row, int from, int to);
    void placeCursor(int row, int column, bool relative);
    void moved();
    void problem(std::string what);
    int parameter(std::size_t index, int fallback) const;
    ShownCell blank() const;
    ShownCell& at(int row, int column);

    enum class Phase { Ground, Escape, Charset, ControlSequence, OperatingCommand, OscEscape };
    TerminalTraits traits_;
    ShownScreen screen_;
    ShownScreen savedMain_;
    bool alternate_ = false;
    ShownCell pen_;
    bool wrapPending_ = false;
    bool autoWrap_ = true;
    int top_ = 0;
    int bottom_ = 0;
    int savedRow_ = 0;
    int savedColumn_ = 0;
    std::string lastGlyph_ = " ";
    int scrolls_ = 0;
    CursorLook cursorLook_;
    Phase phase_ = Phase::Ground;
    std::string sequence_;
    std::vector<int> parameters_;
    std::string utf8_;
    std::size_t utf8Left_ = 0;
    std::vector<std::string> problems_;
};

}  // namespace varno::testing
