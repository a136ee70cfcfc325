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
    const std::regex timeAndDate(R"(^   (\d\d:\d\d:\d\d) {56}(\d\d-\d\d-\d\d\d\d) *$)");
    std::string firstTime;
    std::string firstDate;
    ASSERT_TRUE(waitForScreen(
        [&](const std::vector<std::string>& rows) {
            std::smatch match;
            if (!std::regex_match(rows[clockRow - 1], match, timeAndDate)) {
                return false;
            }
            firstTime = match[1];
            firstDate = match[2];
            return true;
        },
        "the time at column 4 and the date at column 68 of row 23"));
    EXPECT_TRUE(firstDate == todayDateText() || waitForText(clockRow, todayDateText()))
        << "date " << firstDate << ", today " << todayDateText();

    // The seconds move on while the menu waits.
    ASSERT_TRUE(waitForScreen(
        [&](const std::vector<std::string>& rows) {
            std::smatch now;
            return std::regex_match(rows[clockRow - 1], now, timeAndDate) && now[1] != firstTime;
        },
        "the time to change from " + firstTime, std::chrono::milliseconds(3000)));
    // The cursor waits behind "3) TO QUIT".
    EXPECT_TRUE(waitForCursor(13, 38));

    // Green on black throughout: the fixed entries of tmux-256color's palette.
    std::string coloured;
    for (const std::string& line : tmux().capture(true)) {
        coloured += line + "\n";
    }
    EXPECT_NE(coloured.find("38;5;34m"), std::string::npos) << coloured;
    EXPECT_NE(coloured.find("48;5;16m"), std::string::npos) << coloured;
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
    // A message longer than the pane's row goes on in the next one.
    const std::string message = GetParam().message;
    EXPECT_TRUE(waitForScreen(
        [&](const std::vector<std::string>& rows) {
            std::string text;
            for (const std::string& line : rows) {
                text += line;
            }
            return text.find(message) != std::string::npos;
        },
        "\"" + message + "\""));
    EXPECT_TRUE(terminalRestored());
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, UndrivableTerminalE2eTest,
    ::testing::Values(
        UndrivableCase{"no-such-terminal",
                       "varno: no description of the terminal type \"no-such-terminal\": install "
                       "ncurses-term, or set TERM to a type this system knows"},
        UndrivableCase{"", "varno: TERM is not set"},
        UndrivableCase{"dumb", "varno: the terminal \"dumb\" cannot place the cursor"}),
    [](const auto& info) {
        const std::string term = info.param.term;
        return term == "dumb" ? "Dumb" : term.empty() ? "Empty" : "Unknown";
    });

// Short of file descriptors (five, the standard three and the program's
// signal pipe), the description cannot be read: the system's reason says so.
TEST_F(ShellE2eTest, DescriptionThatCannotBeReadNamesTheSystemsReason) {
    // `env` runs the first word after the variables: prlimit, which runs
    // the program with the limit.
    start(StartOptions().withVariable("prlimit").withVariable("--nofile=5"));
    EXPECT_EQ(waitForExit(), 2);
    const std::string message =
        "varno: cannot read the description of the terminal type \"tmux-256color\": Too many open "
        "files";
    // Longer than the pane's row: it goes on in the next one.
    EXPECT_TRUE(waitForScreen(
        [&](const std::vector<std::string>& rows) {
            return rows.size() > 1 && (rows[0] + rows[1]).starts_with(message);
        },
        "\"" + message + "\""));
}

// Terminals of 256 colours and of 8, direct colour by COLORTERM, and no
// colour by NO_COLOR. The warning line of the loan terms is colour 10: the
// palette's fixed entry nearest the PC's light green on 256 colours, its RGB
// value on direct colour, green in bold on 8, the terminal's own colour in
// bold without colours; the rest of the text green on black.
struct ColourTerminal {
    const char* name;
    const char* term;
    const char* variable;
    const char* warningStyle;
    bool warningInBold;
    const char* green;
    const char* lightGreen;
    const char* black;
};
void PrintTo(const ColourTerminal& c, std::ostream* out) {
    *out << c.name;
}
const ColourTerminal colourTerminals[] = {
    {"TwoHundredFiftySixColours", "tmux-256color", nullptr, "\x1b[38;5;83m", false, "38;5;34",
     "38;5;83", "48;5;16"},
    {"EightColours", "screen", nullptr, "\x1b[1m", true, "32", "32", "40"},
    {"DirectColourByColorterm", "tmux-256color", "COLORTERM=truecolor", "\x1b[38;2;85;255;85m",
     false, "38;2;0;170;0", "38;2;85;255;85", "48;2;0;0;0"},
    {"NoColour", "tmux-256color", "NO_COLOR=1", "\x1b[1m", true, "39", "39", "49"}};
std::string colourTerminalName(const ::testing::TestParamInfo<ColourTerminal>& info) {
    return info.param.name;
}

StartOptions colourOptions(const ColourTerminal& c) {
    StartOptions options = StartOptions().withTerm(c.term);
    if (c.variable != nullptr) {
        options.withVariable(c.variable);
    }
    return options;
}

class BrightGreenE2eTest : public ShellE2eTest,
                           public ::testing::WithParamInterface<ColourTerminal> {};

TEST_P(BrightGreenE2eTest, WarningLineIsLightGreen) {
    startAtMenu(colourOptions(GetParam()));
    typeKeys("2");
    ASSERT_TRUE(waitForText(15, "YOU MUST ENTER THE DATE BELOW CORRECTLY"));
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
    startAtMenu(colourOptions(GetParam()));
    typeKeys("2");
    ASSERT_TRUE(waitForText(17, "Enter FIRST PAYMENT Date"));
    const std::vector<std::vector<StyledCell>> cells = tmux().captureStyled();
    ASSERT_GE(cells.size(), 17u);
    int characters = 0;
    for (std::size_t row = 0; row < cells.size(); ++row) {
        for (std::size_t column = 0; column < cells[row].size(); ++column) {
            const StyledCell& cell = cells[row][column];
            if (cell.glyph == ' ') {
                continue;
            }
            ++characters;
            const bool warning = row == 14;
            const std::string foreground = warning ? GetParam().lightGreen : GetParam().green;
            const bool bold = warning && GetParam().warningInBold;
            ASSERT_TRUE(cell.foreground == foreground && cell.background == GetParam().black &&
                        cell.bold == bold)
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
