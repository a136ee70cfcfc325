#pragma once
// A small model of an xterm-like terminal of 80 x 25, enough for what a
// full-screen program sends through xterm-256color's terminfo or as raw
// escape sequences: it keeps what each cell shows and where the cursor is,
// and notes every byte sequence it does not know instead of guessing.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varno::bench {

// A cell as the terminal shows it. Colours are 0-255, -1 for the
// terminal's default.
struct ShownCell {
    char32_t glyph = U' ';
    short foreground = -1;
    short background = -1;
    std::uint8_t attributes = 0;
    friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

namespace attribute {
constexpr std::uint8_t bold = 1, dim = 2, underline = 4, blink = 8, reverse = 16, hidden = 32;
}

struct ShownScreen {
    static constexpr int rows = 25;
    static constexpr int columns = 80;
    std::array<std::array<ShownCell, columns>, rows> cells{};
    int cursorRow = 1;
    int cursorColumn = 1;
    // The row's characters, as UTF-8.
    std::string rowText(int row) const;
};

class TerminalModel {
  public:
    TerminalModel();
    void feed(std::string_view bytes);
    const ShownScreen& screen() const { return screen_; }
    // The sequences it did not know, as text; empty if it knew them all.
    const std::vector<std::string>& problems() const { return problems_; }

  private:
    void printable(char32_t glyph);
    void control(char byte);
    void escape(char final);
    void controlSequence();
    void selectGraphicRendition();
    void setMode(bool on);
    void lineFeed();
    void scrollUp(int count);
    void scrollDown(int count);
    void erase(int row, int from, int to);
    void clearAll();
    void moveTo(int row, int column);
    void problem(std::string what);
    int parameter(std::size_t index, int fallback) const;

    enum class Phase { Ground, Escape, Charset, ControlSequence, OperatingCommand, OscEscape };
    ShownScreen screen_;
    ShownScreen savedMain_;
    bool alternate_ = false;
    ShownCell pen_;
    bool wrapPending_ = false;
    bool autoWrap_ = true;
    int top_ = 1;
    int bottom_ = ShownScreen::rows;
    int savedRow_ = 1;
    int savedColumn_ = 1;
    char32_t lastGlyph_ = U' ';
    Phase phase_ = Phase::Ground;
    std::string sequence_;
    std::vector<int> parameters_;
    char32_t utf8Glyph_ = 0;
    int utf8Left_ = 0;
    std::vector<std::string> problems_;
};

}  // namespace varno::bench
