// The program's frames on real terminal descriptions: the display reads each
// description through terminfo and draws on a pseudo-terminal; the bytes are
// replayed on a terminal model that takes them as that description says, and
// after every frame each of its cells must show the program's screen in the
// PC's colours as far as the description can show them (the fixed colours of
// a 256-colour palette and RGB values are checked as the RGB values they
// show), and every cell beyond the 80 x 25 screen must be black.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

#include "linux/display/DisplayOnPty.h"
#include "linux/display/LoadedDescription.h"
#include "linux/display/ProgramFrames.h"
#include "linux/display/TerminfoDescription.h"
#include "platform/CodePage437.h"
#include "platform/Utf8.h"
#include "support/TerminalModel.h"

namespace varno {
namespace {

using testing::ShownCell;
using testing::ShownColour;
using testing::TerminalModel;
using testing::TerminalTraits;

// How a description shows the screen's 16 colours: none (the terminal's own,
// bright in bold), 8 (bright in bold), the palette's 16, the fixed entries of
// 256, RGB values through the description's strings (whose low values are
// palette entries), RGB values through the standard forms.
enum class Colours { None, Eight, Sixteen, Fixed, Direct, Standard };

struct Description {
    const char* name;
    Colours colours;
    // The environment's COLORTERM and NO_COLOR, or nullptr for unset.
    const char* colourTerm = nullptr;
    const char* noColour = nullptr;
};

void PrintTo(const Description& d, std::ostream* out) {
    *out << d.name;
    if (d.colourTerm != nullptr) {
        *out << " COLORTERM=" << d.colourTerm;
    }
    if (d.noColour != nullptr) {
        *out << " NO_COLOR=" << d.noColour;
    }
}

std::string testName(const ::testing::TestParamInfo<Description>& info) {
    std::string name;
    for (const char* c = info.param.name; *c != '\0'; ++c) {
        name.push_back(std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_');
    }
    if (info.param.colourTerm != nullptr) {
        name += "_COLORTERM";
    }
    if (info.param.noColour != nullptr) {
        name += "_NO_COLOR";
    }
    return name;
}

// Debian's ncurses-base and ncurses-term hold these.
const Description descriptions[] = {
    {"xterm", Colours::Eight},
    {"xterm-256color", Colours::Fixed},
    {"xterm-16color", Colours::Sixteen},
    {"xterm-color", Colours::Eight},
    {"rxvt-unicode", Colours::Sixteen},
    {"rxvt-unicode-256color", Colours::Fixed},
    {"st-256color", Colours::Fixed},
    {"vte-256color", Colours::Fixed},
    {"alacritty", Colours::Fixed},
    {"konsole-256color", Colours::Fixed},
    {"gnome-256color", Colours::Fixed},
    {"putty-256color", Colours::Fixed},
    {"tmux-256color", Colours::Fixed},
    {"screen-256color", Colours::Fixed},
    {"vt220", Colours::None},
    {"ansi", Colours::Eight},
    {"xterm-direct", Colours::Direct},
    {"konsole-direct", Colours::Direct},
    {"st-direct", Colours::Direct},
    {"alacritty-direct", Colours::Direct},
    {"kitty-direct", Colours::Direct},
    {"vte-direct", Colours::Direct},
    {"screen", Colours::Eight},
    {"vt100", Colours::None},
    {"linux", Colours::Eight},
    {"xterm-256color", Colours::Standard, "truecolor"},
    {"xterm", Colours::Standard, "24bit"},
    {"xterm-256color", Colours::None, nullptr, "1"},
    {"xterm-direct", Colours::None, "truecolor", "1"},
};

// The ANSI colour number of each text-mode colour's dark form (text mode
// counts blue as 1, ANSI as 4), and the PC's RGB value of each.
constexpr int ansiNumber[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int pcRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                           0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                           0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// What xterm's definition gives the fixed entries 16-255: a 6x6x6 cube of
// the levels 0, 95, 135 ... 255, then greys from 8 in steps of 10.
int fixedEntryRgb(int entry) {
    if (entry >= 232) {
        const int grey = 8 + 10 * (entry - 232);
        return grey << 16 | grey << 8 | grey;
    }
    const auto level = [](int step) { return step == 0 ? 0 : 55 + 40 * step; };
    const int cube = entry - 16;
    return level(cube / 36) << 16 | level(cube / 6 % 6) << 8 | level(cube % 6);
}

// Whether two RGB values are no further apart than `most` in any channel.
bool near(int a, int b, int most) {
    for (const int shift : {16, 8, 0}) {
        if (std::abs((a >> shift & 0xFF) - (b >> shift & 0xFF)) > most) {
            return false;
        }
    }
    return true;
}

// Why a colour the terminal shows is not the text-mode colour (0-15) as the
// description can show it; empty where it is. A fixed entry shows the PC's
// colour within 12 a channel (the cube's levels are 40 apart); an RGB value
// is the PC's own, black through a description's strings within 1.
std::string colourMismatch(const ShownColour& shown, int textMode, Colours colours) {
    const int pc = pcRgb[textMode];
    bool same = false;
    switch (colours) {
        case Colours::None:
            same = shown == ShownColour::own();
            break;
        case Colours::Eight:
            same = shown == ShownColour::palette(ansiNumber[textMode & 7]);
            break;
        case Colours::Sixteen:
            same = shown == ShownColour::palette(ansiNumber[textMode & 7] + (textMode & 8));
            break;
        case Colours::Fixed:
            same = shown.kind == ShownColour::Kind::Palette && shown.value >= 16 &&
                   shown.value <= 255 && near(fixedEntryRgb(shown.value), pc, 12);
            break;
        case Colours::Direct:
            same = shown.kind == ShownColour::Kind::Rgb && near(shown.value, pc, pc == 0 ? 1 : 0);
            break;
        case Colours::Standard:
            same = shown == ShownColour::rgb(pc);
            break;
    }
    if (same) {
        return {};
    }
    return describe(shown) + " for the PC's " + describe(ShownColour::rgb(pc));
}

// Why the terminal's cell does not show the screen's cell; empty where it
// does. A blank shows only its background.
std::string cellMismatch(const ShownCell& shown, const Cell& cell, Colours colours) {
    std::string glyph;
    appendUtf8(glyph, cp437ToUnicode(cell.code));
    const int foreground = cell.foreground & 15;
    const bool boldWanted =
        foreground >= 8 && (colours == Colours::None || colours == Colours::Eight);
    if (shown.glyph != glyph) {
        return "'" + shown.glyph + "' for '" + glyph + "'";
    }
    std::string wrong = colourMismatch(shown.background, cell.background & 7, colours);
    if (!wrong.empty()) {
        return "the background " + wrong;
    }
    if (glyph == " ") {
        return {};
    }
    wrong = colourMismatch(shown.foreground, foreground, colours);
    if (!wrong.empty()) {
        return "'" + glyph + "' in " + wrong;
    }
    if (shown.bold() != boldWanted) {
        return "'" + glyph + (boldWanted ? "' not bold" : "' in bold");
    }
    if ((shown.attributes & ~testing::attribute::bold) != 0) {
        return "'" + glyph + "' with attributes " + std::to_string(shown.attributes);
    }
    return {};
}

// Where writing the bottom right cell scrolls the terminal (am without
// xenl), that cell is never written and keeps the terminal's own
// background.
bool leftAlone(const TerminalModel& terminal, int row, int column, bool cornerScrolls) {
    return cornerScrolls && row == terminal.rows() - 1 && column == terminal.columns() - 1;
}

std::string where(int row, int column) {
    return "row " + std::to_string(row + 1) + " column " + std::to_string(column + 1) + ": ";
}

std::string problemsOf(const TerminalModel& terminal) {
    std::string text;
    for (const std::string& problem : terminal.problems()) {
        text += problem + "; ";
    }
    return text;
}

// Why the terminal does not show `image` (with its cursor) and black beyond
// it; empty when it does.
std::string mismatch(const TerminalModel& terminal, const ScreenImage& image, Colours colours,
                     bool cornerScrolls) {
    for (int row = 0; row < terminal.rows(); ++row) {
        for (int column = 0; column < terminal.columns(); ++column) {
            const ShownCell& shown = terminal.cell(row, column);
            const bool onScreen = row < screenRows && column < screenColumns;
            const Cell cell = onScreen ? image.at(row + 1, column + 1) : Cell{' ', 7, 0};
            if (leftAlone(terminal, row, column, cornerScrolls) && cell.code == ' ' &&
                shown.glyph == " " && shown.background == ShownColour::own()) {
                continue;
            }
            const std::string wrong = cellMismatch(shown, cell, colours);
            if (!wrong.empty()) {
                return where(row, column) + wrong;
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
    return problemsOf(terminal);
}

// The notice at 30 columns, white on black from the top left, each of its
// two lines broken at a blank; everything else black.
std::string noticeMismatch(const TerminalModel& terminal, Colours colours, bool cornerScrolls) {
    const std::string rows[] = {"VARNO needs a terminal of at", "least 80 columns and 25 rows",
                                "Make the window larger, or", "press Ctrl+C to quit"};
    for (int row = 0; row < terminal.rows(); ++row) {
        for (int column = 0; column < terminal.columns(); ++column) {
            const std::string& text = row < 4 ? rows[row] : std::string();
            const char glyph = column < static_cast<int>(text.size())
                                   ? text[static_cast<std::size_t>(column)]
                                   : ' ';
            const ShownCell& shown = terminal.cell(row, column);
            if (leftAlone(terminal, row, column, cornerScrolls) && glyph == ' ' &&
                shown.background == ShownColour::own()) {
                continue;
            }
            const std::string wrong =
                cellMismatch(shown, Cell{static_cast<std::uint8_t>(glyph), 7, 0}, colours);
            if (!wrong.empty()) {
                return where(row, column) + wrong;
            }
        }
    }
    return terminal.scrolls() == 0 ? problemsOf(terminal) : "the terminal scrolled";
}

// The description loaded for the test, or the reason it cannot be: a
// description that is not installed is skipped, except in CI. COLORTERM and
// NO_COLOR are as the case has them while it runs.
class DescriptionTest : public ::testing::Test {
  protected:
    void load(const Description& d) {
        setVariable("COLORTERM", d.colourTerm);
        setVariable("NO_COLOR", d.noColour);
        description_.emplace(d.name);
        if (!description_->loaded()) {
            const char* ci = std::getenv("CI");
            if (ci != nullptr && std::string(ci) == "true") {
                FAIL() << "the terminal description " << d.name
                       << " is not installed (Debian: ncurses-term)";
            }
            GTEST_SKIP() << "the terminal description " << d.name
                         << " is not installed (Debian: ncurses-term)";
        }
        const TerminalDescription read = readLoadedDescription(STDERR_FILENO);
        traits_.autoMargins = read.flag(TermFlag::AutoMargins);
        traits_.waitsToWrap = read.flag(TermFlag::WrapWaits);
        traits_.erasesInColour = read.flag(TermFlag::ErasesInColour);
        traits_.movesInBold = read.flag(TermFlag::MovesInAttributes);
        traits_.strictEdges = true;
        cornerScrolls_ = traits_.autoMargins && !traits_.waitsToWrap;
    }

    void TearDown() override {
        unsetenv("COLORTERM");
        unsetenv("NO_COLOR");
    }

    static void setVariable(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

    std::optional<LoadedDescription> description_;
    TerminalTraits traits_;
    bool cornerScrolls_ = false;
};

class OnDescription : public DescriptionTest, public ::testing::WithParamInterface<Description> {
  protected:
    void SetUp() override { load(GetParam()); }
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
    TerminalModel terminal(30, 100, traits_);
    DisplayOnPty display(30, 100);
    terminal.feed(display.firstFrame());
    ASSERT_EQ(mismatch(terminal, ScreenImage{}, colours, cornerScrolls_), "") << "first frame";
    const auto sizeChange = [&](int rows, int columns) {
        terminal.resize(rows, columns);
        terminal.feed(display.resize(rows, columns));
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        terminal.feed(display.present(frames[i]));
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

// The warning line of the date screen and the rest of its text, in the
// colours each kind of description shows: light green #55FF55 and green
// #00AA00 as RGB values on direct colour (black as near as the description's
// strings can send it, or black itself through the standard forms), the
// fixed entries 83, 34 and 16 on 256 colours, and the terminal's own colours
// with the warning in bold under NO_COLOR. So in the whole screen and in the
// same screen drawn afresh on a larger terminal.
struct WarningCase {
    Description description;
    ShownColour warning;
    ShownColour text;
    ShownColour black;
    bool warningInBold = false;
};

void PrintTo(const WarningCase& c, std::ostream* out) {
    PrintTo(c.description, out);
}

class WarningLine : public DescriptionTest, public ::testing::WithParamInterface<WarningCase> {
  protected:
    void SetUp() override { load(GetParam().description); }
};

TEST_P(WarningLine, ShowsInItsColoursAndTheRestInTheScreens) {
    const WarningCase& c = GetParam();
    const std::vector<ScreenImage>& frames = programFrames();
    const int warning = firstFrameShowing(15, "YOU MUST ENTER THE DATE BELOW CORRECTLY");
    ASSERT_GT(warning, 0);
    TerminalModel terminal(25, 80, traits_);
    DisplayOnPty display(25, 80);
    terminal.feed(display.firstFrame());
    for (int i = 0; i <= warning; ++i) {
        terminal.feed(display.present(frames[static_cast<std::size_t>(i)]));
    }
    for (const bool larger : {false, true}) {
        if (larger) {
            terminal.resize(30, 100);
            terminal.feed(display.resize(30, 100));
        }
        int warningCells = 0;
        for (int row = 0; row < terminal.rows(); ++row) {
            for (int column = 0; column < terminal.columns(); ++column) {
                const ShownCell& cell = terminal.cell(row, column);
                const std::string at =
                    where(row, column) + (larger ? "at 100x30: " : "") + "'" + cell.glyph + "' ";
                ASSERT_EQ(cell.background, c.black) << at << describe(cell.background);
                if (cell.glyph == " ") {
                    continue;
                }
                const bool warningRow = row == 14;
                warningCells += warningRow ? 1 : 0;
                ASSERT_EQ(cell.foreground, warningRow ? c.warning : c.text)
                    << at << describe(cell.foreground);
                ASSERT_EQ(cell.bold(), warningRow && c.warningInBold) << at;
            }
        }
        EXPECT_GT(warningCells, 30);
        EXPECT_EQ(problemsOf(terminal), "");
    }
}

const ShownColour pcGreen = ShownColour::rgb(0x00AA00);
const ShownColour pcLightGreen = ShownColour::rgb(0x55FF55);
const ShownColour nearBlack = ShownColour::rgb(0x000100);

std::string warningName(const ::testing::TestParamInfo<WarningCase>& info) {
    return testName({info.param.description, info.index});
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, WarningLine,
    ::testing::Values(
        WarningCase{{"xterm-direct", Colours::Direct}, pcLightGreen, pcGreen, nearBlack},
        WarningCase{{"konsole-direct", Colours::Direct}, pcLightGreen, pcGreen, nearBlack},
        WarningCase{{"st-direct", Colours::Direct}, pcLightGreen, pcGreen, nearBlack},
        WarningCase{{"alacritty-direct", Colours::Direct}, pcLightGreen, pcGreen, nearBlack},
        WarningCase{{"kitty-direct", Colours::Direct}, pcLightGreen, pcGreen, nearBlack},
        WarningCase{{"vte-direct", Colours::Direct}, pcLightGreen, pcGreen, nearBlack},
        WarningCase{{"xterm-256color", Colours::Standard, "truecolor"},
                    pcLightGreen,
                    pcGreen,
                    ShownColour::rgb(0)},
        WarningCase{{"xterm-256color", Colours::Fixed},
                    ShownColour::palette(83),
                    ShownColour::palette(34),
                    ShownColour::palette(16)},
        WarningCase{{"xterm-16color", Colours::Sixteen},
                    ShownColour::palette(10),
                    ShownColour::palette(2),
                    ShownColour::palette(0)},
        WarningCase{{"xterm", Colours::Eight},
                    ShownColour::palette(2),
                    ShownColour::palette(2),
                    ShownColour::palette(0),
                    true},
        WarningCase{{"xterm-256color", Colours::None, nullptr, "1"},
                    ShownColour::own(),
                    ShownColour::own(),
                    ShownColour::own(),
                    true}),
    warningName);

// On a terminal of 100 x 30 every cell beyond the screen is black, at the
// start and after a size change, whether the description erases in the
// current background (bce) or not. The one exception: where writing the
// terminal's bottom right cell would scroll it (ansi), that cell is left
// in the terminal's own background.
using LargerTerminal = OnDescription;

std::string notBlackBeyondTheScreen(const TerminalModel& terminal, Colours colours,
                                    bool cornerScrolls) {
    for (int row = 0; row < terminal.rows(); ++row) {
        for (int column = 0; column < terminal.columns(); ++column) {
            if ((row < screenRows && column < screenColumns) ||
                leftAlone(terminal, row, column, cornerScrolls)) {
                continue;
            }
            const ShownCell& cell = terminal.cell(row, column);
            const std::string wrong = cellMismatch(cell, Cell{' ', 7, 0}, colours);
            if (!wrong.empty()) {
                return where(row, column) + wrong;
            }
        }
    }
    return problemsOf(terminal);
}

TEST_P(LargerTerminal, IsBlackBeyondTheScreen) {
    const ScreenImage& menu = programFrames().front();
    TerminalModel terminal(30, 100, traits_);
    DisplayOnPty display(30, 100);
    terminal.feed(display.firstFrame());
    terminal.feed(display.present(menu));
    EXPECT_EQ(notBlackBeyondTheScreen(terminal, GetParam().colours, cornerScrolls_), "")
        << "at the start";
    terminal.resize(25, 80);
    terminal.feed(display.resize(25, 80));
    terminal.resize(30, 100);
    terminal.feed(display.resize(30, 100));
    EXPECT_EQ(notBlackBeyondTheScreen(terminal, GetParam().colours, cornerScrolls_), "")
        << "after a size change";
}

INSTANTIATE_TEST_SUITE_P(Descriptions, LargerTerminal,
                         ::testing::Values(Description{"tmux-256color", Colours::Fixed},
                                           Description{"screen", Colours::Eight},
                                           Description{"xterm-256color", Colours::Fixed},
                                           Description{"kitty-direct", Colours::Direct},
                                           Description{"ansi", Colours::Eight}),
                         testName);

}  // namespace
}  // namespace varno
