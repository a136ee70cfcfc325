// The program's frames on real terminal descriptions: the display reads each
// description through terminfo and draws on a pseudo-terminal; the bytes are
// replayed on a terminal that takes them as that description says, and
// after every frame each of its cells must show the program's screen, in
// the colours the description's colour model gives the screen's colours,
// and every cell beyond the 80 x 25 screen must be black.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

#include "linux/display/DisplayOnPty.h"
#include "linux/display/LoadedDescription.h"
#include "linux/display/ProgramFrames.h"
#include "linux/display/ReplayedTerminal.h"
#include "linux/display/TerminfoDescription.h"
#include "platform/CodePage437.h"

namespace varno {
namespace {

// How a description shows the screen's 16 colours.
enum class Colours { None, Eight, Palette, Direct };

struct Description {
    const char* name;
    Colours colours;
};

void PrintTo(const Description& d, std::ostream* out) {
    *out << d.name;
}

std::string testName(const ::testing::TestParamInfo<Description>& info) {
    std::string name;
    for (const char* c = info.param.name; *c != '\0'; ++c) {
        name.push_back(std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_');
    }
    return name;
}

// Debian's ncurses-base and ncurses-term hold these.
const Description descriptions[] = {
    {"xterm", Colours::Eight},
    {"xterm-256color", Colours::Palette},
    {"xterm-16color", Colours::Palette},
    {"xterm-color", Colours::Eight},
    {"rxvt-unicode", Colours::Palette},
    {"rxvt-unicode-256color", Colours::Palette},
    {"st-256color", Colours::Palette},
    {"vte-256color", Colours::Palette},
    {"alacritty", Colours::Palette},
    {"konsole-256color", Colours::Palette},
    {"gnome-256color", Colours::Palette},
    {"putty-256color", Colours::Palette},
    {"tmux-256color", Colours::Palette},
    {"screen-256color", Colours::Palette},
    {"vt220", Colours::None},
    {"ansi", Colours::Eight},
    {"xterm-direct", Colours::Direct},
    {"konsole-direct", Colours::Direct},
    {"st-direct", Colours::Direct},
    {"screen", Colours::Eight},
    {"vt100", Colours::None},
    {"linux", Colours::Eight},
};

// The ANSI colour number of each text-mode colour's dark form (text mode
// counts blue as 1, ANSI as 4), and the PC's RGB value of each.
constexpr int ansiNumber[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int pcRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                           0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                           0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

ShownColour backgroundOn(int textMode, Colours colours) {
    const int dark = textMode & 7;
    switch (colours) {
        case Colours::None:
            return ShownColour::own();
        case Colours::Eight:
        case Colours::Palette:
            return ShownColour::palette(ansiNumber[dark]);
        case Colours::Direct:
            // Black is the description's colour 0: its setab takes numbers
            // below 8 as palette colours.
            return dark == 0 ? ShownColour::palette(0) : ShownColour::rgb(pcRgb[dark]);
    }
    return {};
}

// A cell of the screen as the terminal should show it.
ShownCell expectedCell(const Cell& cell, Colours colours) {
    ShownCell shown;
    shown.glyph.clear();
    appendUtf8(shown.glyph, cp437ToUnicode(cell.code));
    const int colour = cell.foreground & 15;
    const bool bright = colour >= 8;
    shown.background = backgroundOn(cell.background, colours);
    switch (colours) {
        case Colours::None:
            shown.bold = bright;
            break;
        case Colours::Eight:
            shown.foreground = ShownColour::palette(ansiNumber[colour & 7]);
            shown.bold = bright;
            break;
        case Colours::Palette:
            shown.foreground = ShownColour::palette(ansiNumber[colour & 7] + (bright ? 8 : 0));
            break;
        case Colours::Direct:
            shown.foreground =
                colour == 0 ? ShownColour::palette(0) : ShownColour::rgb(pcRgb[colour]);
            break;
    }
    return shown;
}

std::string describe(const ShownCell& cell) {
    return "'" + cell.glyph + "' in " + describe(cell.foreground) + " on " +
           describe(cell.background) + (cell.bold ? ", bold" : "");
}

bool sameOnScreen(const ShownCell& shown, const ShownCell& wanted) {
    if (shown.glyph != wanted.glyph) {
        return false;
    }
    // A blank shows only its background.
    if (wanted.glyph == " ") {
        return shown.background == wanted.background;
    }
    return shown.foreground == wanted.foreground && shown.background == wanted.background &&
           shown.bold == wanted.bold;
}

// Where writing the bottom right cell scrolls the terminal (am without
// xenl), that cell is never written and keeps the terminal's own
// background.
bool leftAlone(const ReplayedTerminal& terminal, int row, int column, bool cornerScrolls) {
    return cornerScrolls && row == terminal.rows() - 1 && column == terminal.columns() - 1;
}

// Why the terminal does not show `image` (with its cursor) and black beyond
// it; empty when it does.
std::string mismatch(const ReplayedTerminal& terminal, const ScreenImage& image, Colours colours,
                     bool cornerScrolls) {
    const ShownColour black = backgroundOn(0, colours);
    for (int row = 0; row < terminal.rows(); ++row) {
        for (int column = 0; column < terminal.columns(); ++column) {
            const ShownCell& shown = terminal.cell(row, column);
            ShownCell wanted;
            wanted.background = black;
            if (row < screenRows && column < screenColumns) {
                wanted = expectedCell(image.at(row + 1, column + 1), colours);
            }
            if (leftAlone(terminal, row, column, cornerScrolls) && wanted.glyph == " ") {
                wanted.background = ShownColour::own();
            }
            if (!sameOnScreen(shown, wanted)) {
                return "row " + std::to_string(row + 1) + " column " + std::to_string(column + 1) +
                       " shows " + describe(shown) + ", the screen has " + describe(wanted);
            }
        }
    }
    if (terminal.cursorRow() != image.cursorRow - 1 ||
        terminal.cursorColumn() != image.cursorColumn - 1 || terminal.waitingToWrap()) {
        return "the cursor stands at row " + std::to_string(terminal.cursorRow() + 1) + " column " +
               std::to_string(terminal.cursorColumn() + 1) + ", the screen has it at " +
               std::to_string(image.cursorRow) + "," + std::to_string(image.cursorColumn);
    }
    if (terminal.scrolls() != 0) {
        return "the terminal scrolled";
    }
    return {};
}

// The notice, white on black from the top left, each row as wide as the
// terminal; everything else black.
std::string noticeMismatch(const ReplayedTerminal& terminal, Colours colours, bool cornerScrolls) {
    const std::string notice = tooSmallNotice;
    for (int row = 0; row < terminal.rows(); ++row) {
        for (int column = 0; column < terminal.columns(); ++column) {
            const std::size_t at = static_cast<std::size_t>(row * terminal.columns() + column);
            const char glyph = at < notice.size() ? notice[at] : ' ';
            ShownCell wanted = expectedCell(Cell{static_cast<std::uint8_t>(glyph), 7, 0}, colours);
            if (leftAlone(terminal, row, column, cornerScrolls) && wanted.glyph == " ") {
                wanted.background = ShownColour::own();
            }
            if (!sameOnScreen(terminal.cell(row, column), wanted)) {
                return "row " + std::to_string(row + 1) + " column " + std::to_string(column + 1) +
                       " shows " + describe(terminal.cell(row, column)) + ", the notice has " +
                       describe(wanted);
            }
        }
    }
    return terminal.scrolls() == 0 ? "" : "the terminal scrolled";
}

// The description loaded for the test, or the reason it cannot be: a
// description that is not installed is skipped, except in CI.
class OnDescription : public ::testing::TestWithParam<Description> {
  protected:
    void SetUp() override {
        description_.emplace(GetParam().name);
        if (!description_->loaded()) {
            const char* ci = std::getenv("CI");
            if (ci != nullptr && std::string(ci) == "true") {
                FAIL() << "the terminal description " << GetParam().name
                       << " is not installed (Debian: ncurses-term)";
            }
            GTEST_SKIP() << "the terminal description " << GetParam().name
                         << " is not installed (Debian: ncurses-term)";
        }
        const TerminalDescription read = readLoadedDescription(STDERR_FILENO);
        margins_.autoMargins = read.flag(TermFlag::AutoMargins);
        margins_.waitsToWrap = read.flag(TermFlag::WrapWaits);
        margins_.erasesInColour = read.flag(TermFlag::ErasesInColour);
        cornerScrolls_ = margins_.autoMargins && !margins_.waitsToWrap;
    }

    std::optional<LoadedDescription> description_;
    Margins margins_;
    bool cornerScrolls_ = false;
};

using FramesOnDescription = OnDescription;

TEST_P(FramesOnDescription, EveryFrameShowsTheProgramsScreen) {
    const Colours colours = GetParam().colours;
    const std::vector<ScreenImage>& frames = programFrames();
    const int warning = firstFrameShowing(15, "YOU MUST ENTER THE DATE BELOW CORRECTLY");
    const int secondYear = firstFrameShowing(7, " 1996");
    ASSERT_GT(warning, 0);
    ASSERT_GT(secondYear, warning);
    for (const ScreenImage& frame : frames) {
        // Writing it would scroll a terminal without xenl: the screen never has
        // anything there.
        ASSERT_EQ(frame.at(screenRows, screenColumns).code, ' ');
    }

    // The first screen on a terminal larger than the program's.
    ReplayedTerminal terminal(30, 100, margins_);
    DisplayOnPty display(30, 100);
    terminal.replay(display.firstFrame());
    ASSERT_EQ(mismatch(terminal, ScreenImage{}, colours, cornerScrolls_), "") << "first frame";
    const auto sizeChange = [&](int rows, int columns) {
        terminal.resize(rows, columns);
        terminal.replay(display.resize(rows, columns));
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        terminal.replay(display.present(frames[i]));
        ASSERT_EQ(mismatch(terminal, frames[i], colours, cornerScrolls_), "") << "frame " << i;
        if (static_cast<int>(i) == warning) {
            // Too small, a notice in several rows; then the screen afresh.
            sizeChange(10, 30);
            ASSERT_EQ(noticeMismatch(terminal, colours, cornerScrolls_), "")
                << "the notice after frame " << i;
            sizeChange(25, 80);
            ASSERT_EQ(mismatch(terminal, frames[i], colours, cornerScrolls_), "")
                << "80x25 again after frame " << i;
        }
        if (static_cast<int>(i) == secondYear) {
            sizeChange(30, 100);
            ASSERT_EQ(mismatch(terminal, frames[i], colours, cornerScrolls_), "")
                << "100x30 after frame " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Descriptions, FramesOnDescription, ::testing::ValuesIn(descriptions),
                         testName);

// The warning line of the date screen is light green, #55FF55, on direct
// colour; the screen's other text its green, #00AA00; both on black, which a
// direct colour description sends as its colour 0. So in the whole screen
// and in the same screen drawn afresh on a larger terminal.
using WarningOnDirectColour = OnDescription;

TEST_P(WarningOnDirectColour, IsLightGreenAndTheRestGreen) {
    const std::vector<ScreenImage>& frames = programFrames();
    const int warning = firstFrameShowing(15, "YOU MUST ENTER THE DATE BELOW CORRECTLY");
    ASSERT_GT(warning, 0);
    ReplayedTerminal terminal(25, 80, margins_);
    DisplayOnPty display(25, 80);
    terminal.replay(display.firstFrame());
    for (int i = 0; i <= warning; ++i) {
        terminal.replay(display.present(frames[static_cast<std::size_t>(i)]));
    }
    for (const bool larger : {false, true}) {
        if (larger) {
            terminal.resize(30, 100);
            terminal.replay(display.resize(30, 100));
        }
        int warningCells = 0;
        for (int row = 0; row < screenRows; ++row) {
            for (int column = 0; column < screenColumns; ++column) {
                const ShownCell& cell = terminal.cell(row, column);
                if (cell.glyph == " ") {
                    continue;
                }
                const int wanted = row == 14 ? 0x55FF55 : 0x00AA00;
                warningCells += row == 14 ? 1 : 0;
                ASSERT_EQ(cell.foreground, ShownColour::rgb(wanted))
                    << "row " << row + 1 << " column " << column + 1 << " '" << cell.glyph
                    << "' in " << describe(cell.foreground) << (larger ? " at 100x30" : "");
                ASSERT_EQ(cell.background, ShownColour::palette(0));
                ASSERT_FALSE(cell.bold);
            }
        }
        EXPECT_GT(warningCells, 50);
    }
}

INSTANTIATE_TEST_SUITE_P(Descriptions, WarningOnDirectColour,
                         ::testing::Values(Description{"xterm-direct", Colours::Direct},
                                           Description{"konsole-direct", Colours::Direct},
                                           Description{"st-direct", Colours::Direct}),
                         testName);

// On a terminal of 100 x 30 every cell beyond the screen is black, at the
// start and after a size change, whether the description erases in the
// current background (bce) or not. The one exception: where writing the
// terminal's bottom right cell would scroll it (ansi), that cell is left
// in the terminal's own background.
using LargerTerminal = OnDescription;

std::string notBlackBeyondTheScreen(const ReplayedTerminal& terminal, bool cornerScrolls) {
    for (int row = 0; row < terminal.rows(); ++row) {
        for (int column = 0; column < terminal.columns(); ++column) {
            if ((row < screenRows && column < screenColumns) ||
                leftAlone(terminal, row, column, cornerScrolls)) {
                continue;
            }
            const ShownCell& cell = terminal.cell(row, column);
            if (cell.glyph != " " || !(cell.background == ShownColour::palette(0))) {
                return "row " + std::to_string(row + 1) + " column " + std::to_string(column + 1) +
                       " shows " + describe(cell);
            }
        }
    }
    return {};
}

TEST_P(LargerTerminal, IsBlackBeyondTheScreen) {
    const ScreenImage& menu = programFrames().front();
    ReplayedTerminal terminal(30, 100, margins_);
    DisplayOnPty display(30, 100);
    terminal.replay(display.firstFrame());
    terminal.replay(display.present(menu));
    EXPECT_EQ(notBlackBeyondTheScreen(terminal, cornerScrolls_), "") << "at the start";
    terminal.resize(25, 80);
    terminal.replay(display.resize(25, 80));
    terminal.resize(30, 100);
    terminal.replay(display.resize(30, 100));
    EXPECT_EQ(notBlackBeyondTheScreen(terminal, cornerScrolls_), "") << "after a size change";
}

INSTANTIATE_TEST_SUITE_P(Descriptions, LargerTerminal,
                         ::testing::Values(Description{"tmux-256color", Colours::Palette},
                                           Description{"screen", Colours::Eight},
                                           Description{"xterm-256color", Colours::Palette},
                                           Description{"ansi", Colours::Eight}),
                         testName);

}  // namespace
}  // namespace varno
