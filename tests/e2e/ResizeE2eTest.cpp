// Size changes of the terminal while a schedule runs and while an entry
// waits: while the terminal is too small only the notice shows; once it is
// 80 x 25 again every screen is the program's own, drawn afresh, and the run
// goes on with its timing. The runs during which the size changes show the
// first ten years of the 30-year loan, at their real pace.
#include <signal.h>

#include <sstream>
#include <thread>

#include "e2e/ThirtyYearRun.h"
#include "linux/display/TerminalDisplay.h"

namespace varno::e2e {
namespace {

using std::chrono::milliseconds;

constexpr TerminalSize fullSize{80, 25};
// The years shown while the size changes, and the time they take: a year
// pause of 0.7 s each, with room for the sanitizer build.
constexpr int yearsShown = 10;
constexpr milliseconds shownYearsLimit{30000};
// A screen counts as shown once two captures this far apart agree: a frame
// caught while the terminal takes it in is not what stands.
constexpr milliseconds steadyGap{40};

const std::string selectionPrompt =
    "        1) CONTINUE WITH CURRENT VALUES 2) NEW VALUES OR 3) QUIT  ? ";
const std::string endPausePrompt = std::string(14, ' ') + "PRESS ANY KEY TO CONTINUE >>";

// Whether the pane shows the notice and nothing else: the words of the
// notice and of its advice from the top left, a row of the pane's width at a
// time, broken at blanks, as far as the pane holds them (all of them, or a
// row in every row).
bool showsOnlyTheNotice(const std::vector<std::string>& rows, TerminalSize size) {
    std::string shown;
    std::size_t filled = 0;
    for (std::size_t row = 0; row < static_cast<std::size_t>(size.rows); ++row) {
        std::string cells = row < rows.size() ? rows[row] : std::string();
        if (cells.size() > static_cast<std::size_t>(size.columns)) {
            return false;
        }
        cells.erase(cells.find_last_not_of(' ') + 1);
        if (cells.empty() || cells.front() == ' ') {
            break;
        }
        shown += (shown.empty() ? "" : " ") + cells;
        ++filled;
    }
    for (std::size_t row = filled + 1; row < rows.size(); ++row) {
        if (rows[row].find_first_not_of(' ') != std::string::npos) {
            return false;
        }
    }
    const std::string notice = std::string(tooSmallNotice) + " " + tooSmallAdvice;
    return !shown.empty() && notice.starts_with(shown) &&
           (shown == notice || filled == static_cast<std::size_t>(size.rows));
}

// One scenario of size changes during the run: after `after` from the first
// year (the moments fall at different points of a year's 0.7 s pause), the
// sizes in turn (each held for `hold`), then `extraSignals` more SIGWINCH at
// once, then 80 x 25 again.
struct ResizeCase {
    const char* name;
    milliseconds after;
    std::vector<TerminalSize> sizes;
    milliseconds hold;
    int extraSignals = 0;
};
void PrintTo(const ResizeCase& c, std::ostream* out) {
    *out << c.name;
}

class ResizeDuringTheRun : public ThirtyYearRunE2eTest,
                           public ::testing::WithParamInterface<ResizeCase> {
  protected:
    // Every steady screen from the first year screen until the end pause
    // after the last year shown; the failures name the first screen that is
    // not a year of the run. Returns how many were seen. tmux gives a pane's
    // terminal its new size a moment after the window changed (about a
    // quarter of a second), and only then tells the program: what the pane
    // shows before that is tmux's.
    int checkEveryScreenUntilTheEnd() {
        if (!waitForScreen([](const auto& rows) { return notAYearScreen(rows).empty(); },
                           "a year screen after the restore", milliseconds(2000))) {
            ADD_FAILURE() << "no year of the run came back whole:\n" << screenDump();
            return 0;
        }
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
                ++checked;
            }
            previous = rows;
            std::this_thread::sleep_for(steadyGap);
        }
        ADD_FAILURE() << "no end of the run within the limit:\n" << screenDump();
        return checked;
    }
};

TEST_P(ResizeDuringTheRun, EveryScreenAfterTheRestoreIsTheProgramsOwn) {
    const ResizeCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(startFirstYearsOfTheRun(yearsShown));
    std::this_thread::sleep_for(c.after);
    const pid_t program = programPid();
    ASSERT_GT(program, 0);
    for (const TerminalSize& size : c.sizes) {
        tmux().resize(size);
        if (c.hold > milliseconds(0)) {
            // The notice comes at once, not at the next year's screen.
            EXPECT_TRUE(
                waitForScreen([&](const auto& rows) { return showsOnlyTheNotice(rows, size); },
                              "the notice alone at " + std::to_string(size.columns) + "x" +
                                  std::to_string(size.rows),
                              milliseconds(1000)));
            std::this_thread::sleep_for(c.hold);
        }
    }
    for (int i = 0; i < c.extraSignals; ++i) {
        kill(program, SIGWINCH);
    }
    tmux().resize(fullSize);

    // The run went on meanwhile, and each year from here to the last is drawn whole.
    EXPECT_GE(checkEveryScreenUntilTheEnd(), 5);
    typeKeys("x");
    EXPECT_TRUE(waitForText(24, selectionPrompt));
    typeKeys("3\r");
    EXPECT_EQ(waitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ResizeDuringTheRun,
    ::testing::Values(
        ResizeCase{
            "To40x12ForOneAndAHalfSeconds", milliseconds(1100), {{40, 12}}, milliseconds(1500)},
        ResizeCase{
            "To60x20ForOneAndAHalfSeconds", milliseconds(1100), {{60, 20}}, milliseconds(1500)},
        ResizeCase{
            "To10x5ForOneAndAHalfSeconds", milliseconds(1100), {{10, 5}}, milliseconds(1500)},
        ResizeCase{
            "OneColumnShortForAWhile", milliseconds(1500), {{79, 25}, {80, 24}}, milliseconds(400)},
        ResizeCase{"StormOfSizesAtOnce",
                   milliseconds(1700),
                   {{40, 12}, {60, 20}, {10, 5}, {120, 40}, {79, 25}, {80, 24}},
                   milliseconds(0),
                   200}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole run's timing is kept: the shrink does not hold the schedule.
TEST_F(ThirtyYearRunE2eTest, ScheduleGoesOnWhileTheTerminalIsSmall) {
    ASSERT_NO_FATAL_FAILURE(startThirtyYearRun());
    tmux().resize({40, 12});
    std::this_thread::sleep_for(milliseconds(2500));
    tmux().resize(fullSize);
    // About 2.5 s of 0.7 s years went by behind the notice.
    ASSERT_TRUE(waitForScreen([](const auto& rows) { return notAYearScreen(rows).empty(); },
                              "a year screen", milliseconds(2000)));
    std::istringstream january(row(7));
    int year = 0;
    january >> year;
    EXPECT_GE(year, 1998) << screenDump();
}

TEST_F(ThirtyYearRunE2eTest, EntryComesBackWholeAfterTheTerminalWasSmall) {
    ASSERT_NO_FATAL_FAILURE(startToTheMonthsPrompt());
    const std::vector<std::string> before = screenRows();
    tmux().resize({40, 12});
    ASSERT_TRUE(waitForScreen(
        [](const auto& rows) {
            return showsOnlyTheNotice(rows, {40, 12});
        },
        "the notice alone"));
    tmux().resize(fullSize);
    EXPECT_TRUE(waitForScreen([&](const auto& rows) { return rows == before; },
                              "the months prompt as it stood"));
    typeKeys("13\r");
    EXPECT_TRUE(waitForText(18, "PRESS ANY KEY TO CONTINUE >>", shownYearsLimit));
}

// Ctrl+C is the break behind the notice too: started in a window too small
// (the usual 80 x 24) or shrunk to 40 x 10, a Ctrl+C ends the program as the
// break, at once, since the break's screen cannot show; other keys wait.
struct NoticeCase {
    const char* name;
    TerminalSize startedIn;
    std::optional<TerminalSize> shrunkTo;
};
void PrintTo(const NoticeCase& c, std::ostream* out) {
    *out << c.name;
}

class CtrlCBehindTheNotice : public VarnoE2eTest,
                             public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(CtrlCBehindTheNotice, EndsTheProgramAsTheBreak) {
    const NoticeCase& c = GetParam();
    start(StartOptions{}.withSize(c.startedIn));
    if (c.shrunkTo) {
        ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
        tmux().resize(*c.shrunkTo);
    }
    const TerminalSize shown = c.shrunkTo.value_or(c.startedIn);
    ASSERT_TRUE(waitForScreen([&](const auto& rows) { return showsOnlyTheNotice(rows, shown); },
                              "the notice alone"));
    typeKeys("3");
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_TRUE(showsOnlyTheNotice(screenRows(), shown)) << screenDump();
    press("C-c");
    EXPECT_EQ(waitForExit(), 130);
    EXPECT_TRUE(terminalRestored());
}

INSTANTIATE_TEST_SUITE_P(Sizes, CtrlCBehindTheNotice,
                         ::testing::Values(NoticeCase{"StartedIn80x24", {80, 24}, std::nullopt},
                                           NoticeCase{"ShrunkTo40x10", fullSize,
                                                      TerminalSize{40, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varno::e2e
