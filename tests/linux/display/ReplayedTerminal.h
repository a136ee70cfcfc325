#pragma once
// A terminal that takes the bytes of the display the way a terminal of one
// description does: cursor placement (cup, hpa, vpa), erasing (el, ed, clear)
// in the current background where the description has bce and in the
// terminal's own background where it has not, the colours of setaf and setab
// (the 8 ANSI colours, their bright ones, 256 palette numbers, direct RGB
// values), bold, sgr0 and op, and the right margin as am and xenl make it.
// Anything it does not know fails the test.
#include <cstdint>
#include <string>
#include <vector>

namespace varno {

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
std::string describe(const ShownColour& colour);

struct ShownCell {
    // The bytes of the character (UTF-8), a blank after erasing.
    std::string glyph = " ";
    ShownColour foreground;
    ShownColour background;
    bool bold = false;
};

// The margins of a description.
struct Margins {
    bool autoMargins = true;
    // xenl: after the last column the cursor waits to wrap.
    bool waitsToWrap = true;
    bool erasesInColour = true;
};

class ReplayedTerminal {
  public:
    ReplayedTerminal(int rows, int columns, Margins margins);

    // The size changes; the cells a terminal adds show its own colours and
    // the cells it had stay where they were.
    void resize(int rows, int columns);
    // Takes the bytes; failures of the test name the sequence.
    void replay(const std::string& bytes);

    const ShownCell& cell(int row, int column) const {
        return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    bool waitingToWrap() const { return pendingWrap_; }
    // How many times the terminal scrolled (a character put in its bottom
    // right cell, on a description without xenl).
    int scrolls() const { return scrolls_; }

  private:
    void put(const std::string& glyph);
    void control(char final, const std::string& parameters, const std::string& text);
    void attributes(const std::string& parameters, const std::string& text);
    void erase(int row, int fromColumn, int toColumn);
    void scrollUp();
    // Carriage return, line feed, backspace.
    void moveByControl(char byte);
    ShownCell blank() const;

    Margins margins_;
    int rows_;
    int columns_;
    std::vector<std::vector<ShownCell>> cells_;
    int row_ = 0;
    int column_ = 0;
    bool pendingWrap_ = false;
    int scrolls_ = 0;
    ShownColour foreground_;
    ShownColour background_;
    bool bold_ = false;
};

}  // namespace varno
