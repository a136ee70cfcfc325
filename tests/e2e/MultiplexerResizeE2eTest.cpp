// The program inside a terminal multiplexer whose window changes its size
// during a short run: in tmux itself, and in GNU screen (its TERM "screen",
// eight colours) running in the tmux pane, so that the pane shows what
// screen shows and a size change of the pane is one of screen's window.
// Once the window is 80 x 25 again, every year screen until the end of the
// run is the program's own: its text, and every character green on black.
// In screen, which keeps no alternate screen for its window, the program
// leaves the window cleared in the terminal's own colours.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "e2e/Command.h"
#include "e2e/ThirtyYearRun.h"

namespace varno::e2e {
namespace {

using std::chrono::milliseconds;

// Five years of the run, at 0.7 s each.
constexpr int yearsShown = 5;
constexpr int monthsPerYear = 12;
constexpr milliseconds shownYearsLimit{20000};
// A screen counts as shown once two captures this far apart agree.
constexpr milliseconds steadyGap{40};
const std::string endPausePrompt = std::string(14, ' ') + "PRESS ANY KEY TO CONTINUE >>";

struct Multiplexer {
    const char* name;
    bool gnuScreen;
};
void PrintTo(const Multiplexer& m, std::ostream* out) {
    *out << m.name;
}

// Why a year screen does not show in the program's colours: green on black
// (on tmux-256color the fixed entries 34 on 16, on GNU screen's eight
// colours 32 on 40), never bold; empty when it does.
std::string notInTheScreensColours(const std::vector<std::vector<StyledCell>>& cells,
                                   bool eightColours) {
    const std::string green = eightColours ? "32" : "38;5;34";
    const std::string black = eightColours ? "40" : "48;5;16";
    for (std::size_t row = 0; row < cells.size(); ++row) {
        for (std::size_t column = 0; column < cells[row].size(); ++column) {
            const StyledCell& cell = cells[row][column];
            if (cell.glyph == ' ') {
                continue;
            }
            if (cell.foreground != green || cell.background != black || cell.bold) {
                return "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) +
                       " '" + cell.glyph + "': foreground " + cell.foreground + ", background " +
                       cell.background + (cell.bold ? ", bold" : "");
            }
        }
    }
    return {};
}

// Where a cell is not in the terminal's own colours, blanks included; empty
// where none is.
std::string notInTheTerminalsColours(const std::vector<std::vector<StyledCell>>& cells) {
    for (std::size_t row = 0; row < cells.size(); ++row) {
        for (std::size_t column = 0; column < cells[row].size(); ++column) {
            const StyledCell& cell = cells[row][column];
            if (cell.background != "49" || (cell.glyph != ' ' && cell.foreground != "39")) {
                return "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) +
                       " '" + cell.glyph + "': foreground " + cell.foreground + ", background " +
                       cell.background;
            }
        }
    }
    return {};
}

// Whether a child of the pane's shell is GNU screen.
bool childIsScreen(pid_t shell) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string status = fileText((entry.path() / "status").string());
        if (status.starts_with("Name:\tscreen\n") &&
            status.find("\nPPid:\t" + std::to_string(shell) + "\n") != std::string::npos) {
            return true;
        }
    }
    return false;
}

class MultiplexerResizeE2eTest : public ThirtyYearRunE2eTest,
                                 public ::testing::WithParamInterface<Multiplexer> {
  protected:
    // The run of the first years from the program's start, inside GNU screen
    // where the case asks for it.
    void startTheRun() {
        StartOptions options;
        if (GetParam().gnuScreen) {
            const char* ci = std::getenv("CI");
            if (!onPath("screen")) {
                if (ci != nullptr && std::string(ci) == "true") {
                    FAIL() << "GNU screen is not installed (Debian: screen)";
                }
                GTEST_SKIP() << "GNU screen is not installed (Debian: screen)";
            }
            // No start-up page, no system or user settings.
            const std::string settings = scratchDir() + "/screenrc";
            // Screen's own default: no alternate screen for its windows; and
            // a window whose program has ended stays (until k is typed) with
            // what the program left on it.
            std::ofstream(settings) << "startup_message off\naltscreen off\nzombie kr\n";
            options.withVariable("SYSSCREENRC=/dev/null");
            // `env` runs the first word after the variables: screen, with the
            // program as its window's.
            for (const std::string& word :
                 {std::string("screen"), std::string("-c"), settings, std::string("-S"),
                  "varno-e2e-" + std::to_string(getpid()), std::string("-T"),
                  std::string("screen")}) {
                options.withVariable(word);
            }
        }
        start(options);
        ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
        typeKeys("2");
        ASSERT_TRUE(waitForText(17, "Enter FIRST PAYMENT Date of loan"));
        typeKeys("01/01/1995\r100000\r0\r8.5\r30\r");
        ASSERT_TRUE(waitForText(18, " Is all the above correct (+) = YES (-)= NO "));
        typeKeys("+0\r0\r2\r");
        ASSERT_TRUE(waitForText(
            4, "How many months to display/print (PRESS ENTER FOR ALL 'X' TO QUIT) ? "));
        typeKeys(std::to_string(yearsShown * monthsPerYear) + "\r");
        ASSERT_TRUE(waitForText(5, "Year         Month         Pmt.#"));
    }

    // Checks every steady screen until the end pause; returns how many
    // year screens were checked.
    int checkEachYearScreenUntilTheEnd() {
        int checked = 0;
        std::vector<std::string> previous;
        const auto end = std::chrono::steady_clock::now() + shownYearsLimit;
        while (std::chrono::steady_clock::now() < end) {
            const std::vector<std::string> rows = screenRows();
            if (rows.size() >= 18 && rows[17].starts_with(endPausePrompt)) {
                return checked;
            }
            if (rows == previous) {
                const std::string problem = notAYearScreen(rows);
                if (!problem.empty()) {
                    ADD_FAILURE() << problem << ":\n" << screenDump();
                    return checked;
                }
                const std::string colours =
                    notInTheScreensColours(tmux().captureStyled(), GetParam().gnuScreen);
                if (!colours.empty()) {
                    ADD_FAILURE() << colours << ":\n" << screenDump();
                    return checked;
                }
                ++checked;
            }
            previous = rows;
            std::this_thread::sleep_for(steadyGap);
        }
        ADD_FAILURE() << "no end of the run within the limit:\n" << screenDump();
        return checked;
    }
};

TEST_P(MultiplexerResizeE2eTest, EachYearScreenAfterASizeChangeIsTheProgramsOwn) {
    ASSERT_NO_FATAL_FAILURE(startTheRun());
    if (IsSkipped()) {
        return;
    }
    if (GetParam().gnuScreen) {
        // The pane's shell runs screen, and the program runs in its window.
        EXPECT_TRUE(childIsScreen(tmux().panePid()));
    }
    std::this_thread::sleep_for(milliseconds(300));
    tmux().resize({60, 20});
    EXPECT_TRUE(waitForTextAnywhere("VARNO needs a terminal", milliseconds(2000)));
    tmux().resize({100, 30});
    std::this_thread::sleep_for(milliseconds(400));
    tmux().resize({80, 25});
    ASSERT_TRUE(waitForScreen([](const auto& rows) { return notAYearScreen(rows).empty(); },
                              "a year screen after the size changes", milliseconds(3000)))
        << screenDump();
    EXPECT_GE(checkEachYearScreenUntilTheEnd(), 2);
    typeKeys("x");
    EXPECT_TRUE(waitForText(24, "        1) CONTINUE WITH CURRENT VALUES"));
    typeKeys("3\r");
    if (GetParam().gnuScreen) {
        // Screen keeps no alternate screen: what stays of the program is
        // the screen it cleared in the terminal's own colours.
        ASSERT_TRUE(waitForTextAnywhere("=== Command terminated normally"));
        EXPECT_EQ(notInTheTerminalsColours(tmux().captureStyled()), "") << screenDump();
        typeKeys("k");
    }
    EXPECT_EQ(waitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Multiplexers, MultiplexerResizeE2eTest,
                         ::testing::Values(Multiplexer{"Tmux", false},
                                           Multiplexer{"GnuScreen", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varno::e2e
