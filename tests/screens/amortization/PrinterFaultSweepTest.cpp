// The printer failing at every character of the printed summary page and at
// every 97th character of the rest of a 30-year report. The runs of one test
// follow each other in one program: each run fails, the recovery's message
// and the loan terms banner follow, the worksheet keeps its values, and the
// next printed run prints its report again from the first line, until the
// last one prints its whole heading. The first printed run of the program is
// one of the failing runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Failures.h"
#include "screens/amortization/LoanRunTest.h"
#include "shell/ScreenLoop.h"
#include "support/ScreenTest.h"

namespace varno::testing {
namespace {

const std::string recoveryMessage = "PRINTER ERROR .... RETURN TO START ";
constexpr int messageRow = 11;
constexpr int messageColumn = 20;

// After the summary page, every this many characters fails once.
constexpr std::size_t sweepStep = 97;

// The test chains of each part of the report, run side by side by CTest.
constexpr int pageChains = 8;
constexpr int restChains = 4;

constexpr PrinterFailureKind failureKinds[] = {
    PrinterFailureKind::DeviceTimeout, PrinterFailureKind::DeviceFault,
    PrinterFailureKind::OutOfPaper, PrinterFailureKind::DeviceUnavailable,
    PrinterFailureKind::DeviceIoError};
constexpr std::size_t failureKindCount = sizeof failureKinds / sizeof failureKinds[0];

const std::string borrower = "A. BORROWER";

// The user answers the loan terms again a while after each recovery.
constexpr std::chrono::seconds timeBetweenRuns{10};

// How far a printed run has come when its printer fails: which keys it took.
enum class Stage {
    HeadingLines,  // the summary page before its form feed: the name was typed
    PageEnd,       // the form feed and its line end: the heading's closing prompt was answered
    OpeningLines,  // the "Begin" and "Monthly Payment" lines: the printer prompt was answered
    Schedule,      // the schedule: all months were asked for
};

// The keys of one printed run of the standard loan from the date prompt, as
// far as the run gets before its printer fails at the given stage.
std::string printedRunKeys(Stage stage) {
    std::string keys = "01/01/1995\r100000\r0\r8.5\r30\r";  // the loan terms
    keys += "+0\r0\r1\r";     // confirmed; no payoff balance, no additional payment, printed
    keys += borrower + "\r";  // the name on the summary page
    if (stage >= Stage::PageEnd) {
        keys += "\r";  // the heading's closing prompt
    }
    if (stage >= Stage::OpeningLines) {
        keys += "\r";  // the printer is ready
    }
    if (stage >= Stage::Schedule) {
        keys += "\r";  // every month
    }
    return keys;
}

// The report the standard run prints when nothing fails, and where its parts end.
struct Report {
    std::string text;
    // Characters of the summary page, its form feed and line end included.
    std::size_t pageLength = 0;
    // Characters up to the end of the opening lines: the whole heading.
    std::size_t headingLength = 0;
    // Characters up to the end of the total interest line, after which the
    // heading makes the payoff balance the principal.
    std::size_t payoffSetAfter = 0;
    LoanWorksheet worksheet;

    Stage stageOf(std::size_t failingCharacter) const {
        if (failingCharacter + 3 <= pageLength) {
            return Stage::HeadingLines;
        }
        if (failingCharacter <= pageLength) {
            return Stage::PageEnd;
        }
        return failingCharacter <= headingLength ? Stage::OpeningLines : Stage::Schedule;
    }
};

// The whole printed report, from one program that runs the standard loan to
// its end selection with nothing failing.
const Report& referenceReport() {
    static const Report report = [] {
        VirtualPlatform vp;
        Console console(vp.platform);
        Session session(console);
        vp.keyboard.type("2" + printedRunKeys(Stage::Schedule));
        try {
            runScreenLoop(session, EntryPoint::ColdStart);
        } catch (const ScriptExhausted&) {
            // The end selection waits: the report is printed.
        }
        Report made;
        made.text = vp.printer.text();
        made.pageLength = made.text.find("\x0c\r\n") + 3;
        const std::string openingEnd = " ***********\r\n\r\n";
        made.headingLength = made.text.find(openingEnd) + openingEnd.size();
        const std::size_t totalInterest = made.text.find("Total interest");
        made.payoffSetAfter = made.text.find("\r\n", totalInterest) + 2;
        made.worksheet = session.loan;
        return made;
    }();
    return report;
}

// The failing characters of one test chain: a share of the summary page's
// characters, or of every 97th character of the rest of the report and its last.
std::vector<std::size_t> failingCharacters(bool page, int chain) {
    const Report& report = referenceReport();
    std::vector<std::size_t> all;
    if (page) {
        for (std::size_t n = 1; n <= report.pageLength; ++n) {
            all.push_back(n);
        }
    } else {
        for (std::size_t n = report.pageLength + sweepStep; n <= report.text.size();
             n += sweepStep) {
            all.push_back(n);
        }
        if (all.back() != report.text.size()) {
            all.push_back(report.text.size());
        }
    }
    const int chains = page ? pageChains : restChains;
    const std::size_t share = (all.size() + chains - 1) / chains;
    const std::size_t first = std::min(all.size(), share * chain);
    const std::size_t last = std::min(all.size(), first + share);
    return {all.begin() + static_cast<std::ptrdiff_t>(first),
            all.begin() + static_cast<std::ptrdiff_t>(last)};
}

// What the program showed and held at one recovery.
struct Recovery {
    // Characters on paper when the message appeared.
    std::size_t printed = 0;
    LoanWorksheet atMessage;
    std::string messageRow;
    int cursorRow = 0;
    int cursorColumn = 0;
    // The screen that followed the message, while it waited for a key.
    std::optional<ScreenImage> next;
    std::optional<LoanWorksheet> atNext;
};

struct SweepPart {
    bool page;  // the summary page, or the rest of the report
    int chain;
};

// How a test's parameter is named in its report.
void PrintTo(const SweepPart& part, std::ostream* out) {
    *out << (part.page ? "summary page" : "rest of the report") << ", chain " << part.chain + 1;
}

class PrinterFaultSweep : public ScreenTest, public ::testing::WithParamInterface<SweepPart> {
  protected:
    // Watches every presented screen: a message newly on row 11 is a recovery.
    // It types the keys of the next run, which come a while after the message,
    // so that the loan terms screen is shown waiting for them, and arms the
    // next run's failure; the screen shown after the message is its follower.
    void watchRecoveries() {
        vp.terminal.onPresent = [this](const ScreenImage& image) {
            const bool showing =
                fullImageRow(image, messageRow).substr(messageColumn - 1, recoveryMessage.size()) ==
                recoveryMessage;
            if (showing && !messageShown_) {
                Recovery recovery;
                recovery.printed = vp.printer.bytes.size();
                recovery.atMessage = session.loan;
                recovery.messageRow = fullImageRow(image, messageRow);
                recovery.cursorRow = console.screen().cursorRow();
                recovery.cursorColumn = console.screen().cursorColumn();
                recoveries.push_back(recovery);
                startRun(recoveries.size());
            } else if (!showing && !recoveries.empty() && !recoveries.back().next) {
                recoveries.back().next = image;
                recoveries.back().atNext = session.loan;
            }
            messageShown_ = showing;
        };
    }

    // The keys of a run and the failure of its printer at the run's character,
    // counted from the run's first; the run after the last failing one prints
    // its heading and stops at the months prompt.
    void startRun(std::size_t run) {
        const Report& report = referenceReport();
        keys.wait(timeBetweenRuns);
        if (run == failAt.size()) {
            keys.type(printedRunKeys(Stage::OpeningLines));
            return;
        }
        keys.type(printedRunKeys(report.stageOf(failAt[run])));
        vp.printer.failAtCharacter(failureKinds[(kindOffset + run) % failureKindCount],
                                   static_cast<long>(failAt[run]));
    }

    std::vector<std::size_t> failAt;
    std::size_t kindOffset = 0;
    std::vector<Recovery> recoveries;

  private:
    bool messageShown_ = false;
};

TEST_P(PrinterFaultSweep, EveryRunRecoversAndTheNextPrintsItsHeadingAgain) {
    const Report& report = referenceReport();
    ASSERT_GT(report.pageLength, 3u);
    ASSERT_GT(report.headingLength, report.pageLength);
    ASSERT_GT(report.text.size(), report.headingLength);

    failAt = failingCharacters(GetParam().page, GetParam().chain);
    ASSERT_FALSE(failAt.empty());
    kindOffset = static_cast<std::size_t>(GetParam().chain);

    // The menu and the first run; each recovery starts the next.
    keys.type("2");
    startRun(0);
    watchRecoveries();

    EXPECT_EQ(runFrom(EntryPoint::ColdStart), std::nullopt);
    EXPECT_TRUE(keys.exhausted()) << keys.keysLeft() << " keys left";
    ASSERT_EQ(recoveries.size(), failAt.size());

    std::size_t runStart = 0;
    bool openedSchedule = false;
    for (std::size_t run = 0; run < failAt.size(); ++run) {
        const std::size_t n = failAt[run];
        const Recovery& recovery = recoveries[run];
        SCOPED_TRACE("run " + std::to_string(run + 1) + ", failing at character " +
                     std::to_string(n));

        // The run printed the report from its first line up to the failing character.
        ASSERT_EQ(recovery.printed - runStart, n - 1);
        EXPECT_TRUE(std::equal(report.text.begin(),
                               report.text.begin() + static_cast<std::ptrdiff_t>(n - 1),
                               vp.printer.bytes.begin() + static_cast<std::ptrdiff_t>(runStart)));
        runStart = recovery.printed;

        // The message at row 11, column 20, over whatever the run showed there,
        // and the cursor on the row below it.
        EXPECT_EQ(recovery.messageRow.substr(messageColumn - 1, recoveryMessage.size()),
                  recoveryMessage);
        EXPECT_EQ(recovery.cursorRow, messageRow + 1);
        EXPECT_EQ(recovery.cursorColumn, 1);

        // The worksheet as the run left it.
        const LoanWorksheet& kept = recovery.atMessage;
        EXPECT_EQ(kept.firstPaymentDate, "01/01/1995");
        EXPECT_EQ(kept.principal, 100000);
        EXPECT_EQ(kept.annualRatePercent, 8.5);
        EXPECT_EQ(kept.termYears, 30);
        EXPECT_EQ(kept.monthlyPayment, report.worksheet.monthlyPayment);
        EXPECT_EQ(kept.totalCost, report.worksheet.totalCost);
        EXPECT_EQ(kept.totalInterest, report.worksheet.totalInterest);
        EXPECT_EQ(kept.payoffBalance, n > report.payoffSetAfter ? 100000 : 0);
        EXPECT_EQ(kept.printChoice, 1);
        EXPECT_EQ(kept.borrowerName, borrower);
        // Today's date is taken once a run reaches the printer prompt, and kept.
        openedSchedule = openedSchedule || report.stageOf(n) >= Stage::OpeningLines;
        EXPECT_EQ(kept.reportDate, openedSchedule ? "03-14-1997" : "");

        // Then the loan terms banner, waiting at the date prompt, with every field kept.
        ASSERT_TRUE(recovery.next.has_value());
        EXPECT_EQ(fullImageRow(*recovery.next, 2).substr(0, 26),
                  std::string(14, ' ') + "   V A R N O");
        EXPECT_EQ(fullImageRow(*recovery.next, 9), std::string(80, '-'));
        EXPECT_EQ(fullImageRow(*recovery.next, messageRow), std::string(80, ' '));
        EXPECT_EQ(fullImageRow(*recovery.next, 17).substr(1, 32),
                  "Enter FIRST PAYMENT Date of loan");
        EXPECT_EQ(*recovery.atNext, keptThroughDateEntry(recovery.atMessage));
    }

    // The last run printed its whole heading again, and only that.
    EXPECT_EQ(vp.printer.text().substr(runStart), report.text.substr(0, report.headingLength));
    EXPECT_EQ(row(4), "      How many months to display/print (PRESS ENTER FOR ALL 'X' TO QUIT) ?");
}

std::vector<SweepPart> sweepParts() {
    std::vector<SweepPart> parts;
    for (int chain = 0; chain < pageChains; ++chain) {
        parts.push_back({true, chain});
    }
    for (int chain = 0; chain < restChains; ++chain) {
        parts.push_back({false, chain});
    }
    return parts;
}

INSTANTIATE_TEST_SUITE_P(Report, PrinterFaultSweep, ::testing::ValuesIn(sweepParts()),
                         [](const ::testing::TestParamInfo<SweepPart>& info) {
                             return std::string(info.param.page ? "SummaryPage" : "RestOfReport") +
                                    std::to_string(info.param.chain + 1);
                         });

}  // namespace
}  // namespace varno::testing
