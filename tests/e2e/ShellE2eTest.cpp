// The program's start, its menu with the live clock, and its ways to end.
#include <cstdlib>
#include <fstream>
#include <regex>

#include "e2e/Command.h"
#include "e2e/VarnoE2eTest.h"

namespace varno::e2e {
namespace {

// Rows and columns count from 1 in the wait helpers, while a captured screen is a vector from 0,
// hence the clockRow - 1 below.
constexpr int clockRow = 23;

class ShellE2eTest : public VarnoE2eTest {
  protected:
    // Starts the program and waits for the whole menu.
    void startAtMenu(const StartOptions& options = {}) {
        // The ASSERT macros leave a function by a bare return, so a helper that uses them must be
        // void.
        start(options);
        ASSERT_TRUE(waitForText(2, "VARNO 6.3"));
        ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
        ASSERT_TRUE(waitForText(22, std::string(74, '_')));
    }
};

TEST_F(ShellE2eTest, MenuKeepsItsClockTicking) {
    startAtMenu();
    // Three blanks put the time in columns 4 to 11, 56 more fill 12 to 67, and the date begins at
    // 68. regex_match must cover the whole row, so the trailing blanks need their own pattern.
    const std::regex timeAndDate(R"(^   (\d\d:\d\d:\d\d) {56}(\d\d-\d\d-\d\d\d\d) *$)");
    std::string firstTime;
    std::string firstDate;
    ASSERT_TRUE(waitForScreen(
        [&](const std::vector<std::string>& rows) {
            std::smatch match;
            if (!std::regex_match(rows[clockRow - 1], match, timeAndDate)) {
                return false;
            }
            // A match only points into the row it was made from, so the text is copied into
            // strings that outlive this call.
            firstTime = match[1];
            firstDate = match[2];
            return true;
        },
        "the time at column 4 and the date at column 68 of row 23"));
    // If midnight passes between the capture and the call for today's date, the first date is
    // yesterday's; the screen then gets the chance to show the new one.
    EXPECT_TRUE(firstDate == todayDateText() || waitForText(clockRow, todayDateText()))
        << "date " << firstDate << ", today " << todayDateText();

    // The seconds move on while the menu waits.
    ASSERT_TRUE(waitForScreen(
        [&](const std::vector<std::string>& rows) {
            std::smatch now;
            // A row that does not fit the pattern is no change, so a half-drawn clock cannot end
            // the wait.
            return std::regex_match(rows[clockRow - 1], now, timeAndDate) && now[1] != firstTime;
        },
        "the time to change from " + firstTime, std::chrono::milliseconds(3000)));
    // The cursor waits behind "3) TO QUIT".
    EXPECT_TRUE(waitForCursor(13, 38));

    // Green on black throughout.
    std::string coloured;
    // Colours are looked for in the whole screen at once, because a style is written only where it
    // changes and a row may carry none.
    for (const std::string& line : tmux().capture(true)) {
        coloured += line + "\n";
    }
    EXPECT_NE(coloured.find("\x1b[32m"), std::string::npos) << coloured;
    EXPECT_NE(coloured.find("\x1b[40m"), std::string::npos) << coloured;
}

TEST_F(ShellE2eTest, QuittingWithThreeRestoresTheTerminal) {
    startAtMenu();
    // The menu acts on the key alone; no Enter follows.
    typeKeys("3");
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_TRUE(terminalRestored());
}

TEST_F(ShellE2eTest, StandardInputThatIsNoTerminalIsRefused) {
    // Run directly instead of in a tmux pane, which also keeps the two streams apart: the message
    // must be on the error stream and nothing on the output.
    const CommandResult result = runCommand({varnoBinary()});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.errors, "varno: needs an interactive terminal\n");
    EXPECT_EQ(result.output, "");
}

TEST_F(ShellE2eTest, StandardOutputThatIsNoTerminalIsRefusedBeforeAnythingIsDrawn) {
    const std::string output = scratchDir() + "/screen";
    // Only standard output goes to the file. The error stream still reaches the pane, where the
    // refusal is read from row 1.
    start(StartOptions().withRedirections("> '" + output + "'"));
    EXPECT_EQ(waitForExit(), 2);
    EXPECT_TRUE(waitForText(1, "varno: needs an interactive terminal"));
    // Read after the program has ended, so nothing it wrote can still be on its way.
    std::ifstream drawn(output);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(drawn), {}), "");
}

// A terminal without a description, or one that cannot place the cursor.
struct UndrivableCase {
    const char* term;
    const char* message;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure prints the parameter as raw bytes.
void PrintTo(const UndrivableCase& c, std::ostream* out) {
    *out << c.term;
}

class UndrivableTerminalE2eTest : public ShellE2eTest,
                                  public ::testing::WithParamInterface<UndrivableCase> {};

TEST_P(UndrivableTerminalE2eTest, TerminalIsRefused) {
    start(StartOptions().withVariable(std::string("TERM=") + GetParam().term));
    EXPECT_EQ(waitForExit(), 2);
    EXPECT_TRUE(waitForText(1, GetParam().message));
    EXPECT_TRUE(terminalRestored());
}

// The names come from a function because GoogleTest takes no hyphen in a test name, and
// "no-such-terminal" has two.
INSTANTIATE_TEST_SUITE_P(
    Terminals, UndrivableTerminalE2eTest,
    ::testing::Values(
        UndrivableCase{"no-such-terminal", "varno: cannot drive the terminal \"no-such-terminal\""},
        UndrivableCase{"dumb", "varno: the terminal \"dumb\" cannot place the cursor"}),
    [](const auto& info) { return std::string(info.param.term) == "dumb" ? "Dumb" : "Unknown"; });

// A terminal of 16 colours or more and one of 8. The warning line of the
// loan terms is colour 10: the terminal's bright green with 16 colours or
// more, green in bold with 8.
struct ColourTerminal {
    const char* term;
    // The escape sequence that must occur on the warning row.
    const char* warningStyle;
    // Chooses the test's name and, in the cell by cell check, the expected style.
    bool eightColours;
};
void PrintTo(const ColourTerminal& c, std::ostream* out) {
    *out << c.term;
}
const ColourTerminal colourTerminals[] = {{"tmux-256color", "\x1b[92m", false},
                                          {"screen", "\x1b[1m", true}};
// Names within a suite must be unique, so this serves one terminal of each kind; a second one of
// the same kind would need a name of its own.
std::string colourTerminalName(const ::testing::TestParamInfo<ColourTerminal>& info) {
    return info.param.eightColours ? "EightColours" : "SixteenColours";
}

class BrightGreenE2eTest : public ShellE2eTest,
                           public ::testing::WithParamInterface<ColourTerminal> {};

TEST_P(BrightGreenE2eTest, WarningLineIsLightGreen) {
    startAtMenu(StartOptions().withTerm(GetParam().term));
    typeKeys("2");
    ASSERT_TRUE(waitForText(15, "YOU MUST ENTER THE DATE BELOW CORRECTLY"));
    // Captured with escape sequences; rows[14] is row 15 of the screen, the one just waited for.
    const std::vector<std::string> rows = tmux().capture(true);
    ASSERT_GE(rows.size(), 15u);
    EXPECT_NE(rows[14].find(GetParam().warningStyle), std::string::npos) << rows[14];
}

INSTANTIATE_TEST_SUITE_P(Terminals, BrightGreenE2eTest, ::testing::ValuesIn(colourTerminals),
                         colourTerminalName);

// The date screen comes after the menu as changed cells only: every character
// on it is green on black, the warning line bright green (bold on eight
// colours), and the text after the warning plain green again.
class ChangedCellColoursE2eTest : public ShellE2eTest,
                                  public ::testing::WithParamInterface<ColourTerminal> {};

TEST_P(ChangedCellColoursE2eTest, DateScreenKeepsTheScreensColours) {
    const bool eightColours = GetParam().eightColours;
    startAtMenu(StartOptions().withTerm(GetParam().term));
    typeKeys("2");
    // This prompt stands below the warning on row 15, so the text after the warning is there to be
    // checked too.
    ASSERT_TRUE(waitForText(17, "Enter FIRST PAYMENT Date"));
    const std::vector<std::vector<StyledCell>> cells = tmux().captureStyled();
    ASSERT_GE(cells.size(), 17u);
    // Counts the cells checked. Blanks are skipped, so an empty screen would pass the loop unseen;
    // the final count rules that out.
    int characters = 0;
    for (std::size_t row = 0; row < cells.size(); ++row) {
        for (std::size_t column = 0; column < cells[row].size(); ++column) {
            const StyledCell& cell = cells[row][column];
            if (cell.glyph == ' ') {
                continue;
            }
            ++characters;
            const bool warning = row == 14;
            // For tmux-256color the warning must be 92 and not bold, for screen 32 and bold. Other
            // rows must be 32 and not bold on both.
            const int foreground = warning && !eightColours ? 92 : 32;
            const bool bold = warning && eightColours;
            // Being an ASSERT, it stops at the first wrong cell instead of reporting hundreds.
            ASSERT_TRUE(cell.foreground == foreground && cell.background == 40 && cell.bold == bold)
                << "row " << row + 1 << ", column " << column + 1 << " '" << cell.glyph
                << "': foreground " << cell.foreground << ", background " << cell.background
                << (cell.bold ? ", bold" : "");
        }
    }
    EXPECT_GT(characters, 200);
}

INSTANTIATE_TEST_SUITE_P(Terminals, ChangedCellColoursE2eTest, ::testing::ValuesIn(colourTerminals),
                         colourTerminalName);

}  // namespace
}  // namespace varno::e2e
