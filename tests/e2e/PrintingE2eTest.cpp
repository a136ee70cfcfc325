// The printer channel of the real program through a print scheduler of the
// test's own: one job for each report, handed on whole at its end; a
// destination that is missing or refuses jobs is a printer error at the
// report's start; a stopped queue keeps the report; a scheduler that stops
// answering is a printer error within the hand-over's bound, and a Ctrl+C or
// a signal cuts the wait short; a report cut off by a signal queues nothing;
// what went wrong is said on standard error once the terminal is back. And
// --print-to FILE, with no spooler at all.
#include <algorithm>
#include <filesystem>
#include <regex>

#include "e2e/PrintedRun.h"

namespace varno::e2e {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// The hand-over's bound, and what a test allows beyond it.
constexpr milliseconds handOverBound{5000};
constexpr milliseconds slack{2500};
// How soon a Ctrl+C or a signal ends a wait for the scheduler.
constexpr milliseconds cutWithin{500};

class PrintingE2eTest : public PrintedRunE2eTest {
  protected:
    // The private scheduler runs from the start of each test, or it skips.
    void SetUp() override {
        PrintedRunE2eTest::SetUp();
        if (!IsSkipped()) {
            StartOptions unused;
            printOnPrivateSpooler(unused);
        }
    }
    // The program printing on the private scheduler's `queue`.
    void startOn(const std::string& queue = "varno") {
        StartOptions options;
        printOnPrivateSpooler(options, queue);
        start(options);
    }
    // Waits until the queue holds this many jobs.
    std::vector<std::string> reportsOnceThere(std::size_t count,
                                              const std::string& queue = "varno") {
        const auto end = Clock::now() + waitLimit;
        std::vector<std::string> reports = spooledReports(queue);
        while (reports.size() < count && Clock::now() < end) {
            std::this_thread::sleep_for(milliseconds(50));
            reports = spooledReports(queue);
        }
        return reports;
    }
    // Once the frozen scheduler answers again: the queue holds the whole
    // report or nothing, and standard error said which, or that it cannot
    // know (the whole report went out and no answer came).
    void expectSaidWhatBecameOfTheReport(const std::string& lastLine = " ***********\r\n\r\n") {
        ASSERT_TRUE(waitForExit().has_value());
        const std::string said = squeezed(screenDump());
        spooler().thaw();
        std::this_thread::sleep_for(milliseconds(1000));
        const std::vector<std::string> reports = spooledReports();
        ASSERT_LE(reports.size(), 1u);
        if (reports.empty()) {
            EXPECT_NE(said.find(squeezed("the report was not printed")), std::string::npos)
                << screenDump();
            return;
        }
        EXPECT_TRUE(reports[0].ends_with(lastLine)) << reports[0];
        EXPECT_NE(said.find(squeezed("; it may be queued in varno (lpstat -o varno shows it)")),
                  std::string::npos)
            << screenDump();
    }
    // From the printer error to the menu, and out.
    void recoveryToTheEnd() {
        ASSERT_TRUE(waitForText(17, " Enter FIRST PAYMENT Date of loan"));
        typeKeys("x\r");
        ASSERT_NO_FATAL_FAILURE(quitFromTheMenu());
    }
};

TEST_F(PrintingE2eTest, TwoPrintedReportsAreTwoJobsAndTheFirstPrintsWhileTheProgramRuns) {
    startOn();
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(1, "first"));
    ASSERT_NO_FATAL_FAILURE(allMonthsToTheSelection());
    // The selection waits: another answer could still add a page.
    EXPECT_TRUE(spooledReports().empty());
    // Continued: the first report is handed on whole, and the second run is
    // a report, and a job, of its own.
    typeKeys("1\r");
    ASSERT_NO_FATAL_FAILURE(printedFromTheConfirmation("second"));
    const std::vector<std::string> first = reportsOnceThere(1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].starts_with("\r\n\r\n\r\n\r\n\r\n"));
    EXPECT_NE(first[0].find("This amortization is for >> FIRST"), std::string::npos);
    // It ends with its form feed: the line end after it would make an empty page.
    EXPECT_TRUE(first[0].ends_with("\r\n\r\n\f")) << first[0];
    ASSERT_NO_FATAL_FAILURE(allMonthsToTheSelection());
    typeKeys("3\r");
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_TRUE(terminalRestored());
    const std::vector<std::string> both = reportsOnceThere(2);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], first[0]);
    EXPECT_NE(both[1].find("This amortization is for >> SECOND"), std::string::npos);
    EXPECT_FALSE(waitForTextAnywhere("varno:", milliseconds(200)));
}

TEST_F(PrintingE2eTest, SigtermInAPrintedScheduleQueuesNothingAndSaysSo) {
    startOn();
    // A heading left at the months prompt is a report already handed on.
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(30, "kept"));
    typeKeys("x\r");
    ASSERT_EQ(reportsOnceThere(1).size(), 1u);
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(30, "cut"));
    const pid_t program = programPid();
    typeKeys("\r");
    // Two years into the schedule.
    ASSERT_TRUE(waitForText(7, " 1997 ", milliseconds(30000)));
    ASSERT_EQ(kill(program, SIGTERM), 0);
    EXPECT_EQ(waitForExit(), 128 + SIGTERM);
    EXPECT_TRUE(terminalRestored());
    EXPECT_TRUE(saidAfterTheProgram("varno: the unfinished report was not printed"));
    const std::vector<std::string> all = spooledReports();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NE(all[0].find("This amortization is for >> KEPT"), std::string::npos);
}

TEST_F(PrintingE2eTest, AnotherSelectionPutsItsPageIntoTheReportsOwnJob) {
    startOn();
    // Six months of 30 years, their pause, then 5: none of the three
    // choices, a balance left, so a new run; left at its confirmation with
    // the minus.
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(30, "first"));
    typeKeys("6\r");
    ASSERT_TRUE(waitForText(18, "PRESS ANY KEY TO CONTINUE >>"));
    typeKeys("x");
    ASSERT_TRUE(waitForText(24, "3) QUIT  ? "));
    typeKeys("5\r");
    ASSERT_TRUE(waitForText(17, "Enter FIRST PAYMENT Date of loan"));
    typeKeys("01/01/1995\r100000\r0\r8.5\r30\r");
    ASSERT_TRUE(waitForText(18, " Is all the above correct (+) = YES (-)= NO "));
    typeKeys("-");
    ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    typeKeys("3");
    EXPECT_EQ(waitForExit(), 0);
    const std::vector<std::string> reports = spooledReports();
    ASSERT_EQ(reports.size(), 1u);
    const std::string pageHeader =
        "\f\r\n" + std::string(14, ' ') + "\r\n" +
        "Year         Month         Pmt.#                Bal.       Int.      Prin\r\n\r\n";
    EXPECT_TRUE(reports[0].ends_with(pageHeader)) << reports[0].substr(reports[0].size() - 200);
    EXPECT_NE(reports[0].find("This amortization is for >> FIRST"), std::string::npos);
}

// A destination that is not there, or refuses jobs, fails where a printer
// switched off fails: at the heading's first line, right after the name.
struct RefusingCase {
    const char* name;
    // The queue named, or none.
    std::string queue;
    bool rejecting;
    std::string reason;
};

// The case in a failure message and in the test's name.
void PrintTo(const RefusingCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusingDestinationE2eTest : public PrintingE2eTest,
                                   public ::testing::WithParamInterface<RefusingCase> {};

TEST_P(RefusingDestinationE2eTest, IsAPrinterErrorAtTheHeadingWithItsReasonAtTheEnd) {
    startOn(GetParam().queue);
    if (GetParam().rejecting) {
        ASSERT_TRUE(spooler().addQueue(GetParam().queue));
        ASSERT_TRUE(spooler().reject(GetParam().queue));
    }
    ASSERT_NO_FATAL_FAILURE(printedRunToTheName("a"));
    ASSERT_TRUE(waitForText(11, "PRINTER ERROR .... RETURN TO START"));
    // The heading's closing prompt never came.
    EXPECT_FALSE(waitForTextAnywhere("Press any key to continue", milliseconds(100)));
    ASSERT_NO_FATAL_FAILURE(recoveryToTheEnd());
    EXPECT_TRUE(saidAfterTheProgram("varno: " + GetParam().reason));
    EXPECT_TRUE(spooledReports(GetParam().queue.empty() ? "varno" : GetParam().queue).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Destinations, RefusingDestinationE2eTest,
    ::testing::Values(
        RefusingCase{"NoDefault", "", false,
                     "the print spooler has no default destination: choose one with lpoptions -d "
                     "QUEUE or name it in LPDEST, or print to a file with --print-to FILE"},
        RefusingCase{"Missing", "nosuch", false, "the print spooler has no destination nosuch"},
        RefusingCase{"Rejecting", "closed", true, "the print queue closed does not accept jobs"}),
    [](const auto& info) { return std::string(info.param.name); });

// A queue that starts refusing jobs while the report prints: the hand-over
// fails, after the screen the user answered, and nothing is queued.
TEST_F(PrintingE2eTest, QueueThatRefusesAtTheHandOverIsAPrinterErrorAfterTheAnswer) {
    startOn();
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(1, "late"));
    ASSERT_TRUE(spooler().reject("varno"));
    typeKeys("x\r");
    ASSERT_TRUE(waitForText(11, "PRINTER ERROR .... RETURN TO START"));
    // Over the months prompt that was answered.
    EXPECT_NE(row(4).find("How many months to display/print"), std::string::npos) << screenDump();
    ASSERT_NO_FATAL_FAILURE(recoveryToTheEnd());
    EXPECT_TRUE(saidAfterTheProgram("varno: the print queue varno refused the report: "));
    EXPECT_TRUE(spooledReports().empty());
}

TEST_F(PrintingE2eTest, StoppedQueueKeepsTheWholeReportAndSaysItWaits) {
    startOn();
    ASSERT_TRUE(spooler().stopQueue("varno"));
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(1, "waits"));
    typeKeys("x\r");
    ASSERT_NO_FATAL_FAILURE(quitFromTheMenu());
    EXPECT_TRUE(saidAfterTheProgram(
        "varno: the print queue varno is stopped: the report waits in it until the queue is "
        "started again (cupsenable varno)"));
    const std::vector<std::string> reports = spooledReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("This amortization is for >> WAITS"), std::string::npos);
    EXPECT_TRUE(reports[0].ends_with(" ***********\r\n\r\n")) << reports[0];
}

// A scheduler that stops answering during the hand-over: the printer error
// within the bound; a Ctrl+C or a signal ends the wait at once.
TEST_F(PrintingE2eTest, SchedulerThatStopsAnsweringIsAPrinterErrorWithinTheBound) {
    startOn();
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(1, "a"));
    spooler().freeze();
    const auto before = Clock::now();
    typeKeys("x\r");
    ASSERT_TRUE(waitForText(11, "PRINTER ERROR .... RETURN TO START", handOverBound + slack));
    const auto waited = Clock::now() - before;
    EXPECT_GE(waited, handOverBound - milliseconds(500));
    EXPECT_LT(waited, handOverBound + slack);
    spooler().thaw();
    ASSERT_NO_FATAL_FAILURE(recoveryToTheEnd());
    EXPECT_TRUE(saidAfterTheProgram("varno: the print scheduler"));
    // Whatever the scheduler made of it once it answered again, it holds the
    // whole report or nothing.
    std::this_thread::sleep_for(milliseconds(500));
    for (const std::string& report : spooledReports()) {
        EXPECT_TRUE(report.ends_with(" ***********\r\n\r\n")) << report;
    }
}

struct CutCase {
    const char* name;
    // A key for tmux to press, or a signal to send.
    const char* key;
    int signal;
    int status;
};

// The case in a failure message and in the test's name.
void PrintTo(const CutCase& c, std::ostream* out) {
    *out << c.name;
}

class CutHandOverE2eTest : public PrintingE2eTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutHandOverE2eTest, EndsTheProgramAtOnceAndSaysWhatBecameOfTheReport) {
    startOn();
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(1, "a"));
    const pid_t program = programPid();
    spooler().freeze();
    typeKeys("x\r");
    std::this_thread::sleep_for(milliseconds(1000));
    const auto before = Clock::now();
    if (GetParam().signal != 0) {
        ASSERT_EQ(kill(program, GetParam().signal), 0);
    } else {
        press(GetParam().key);
        ASSERT_TRUE(waitForTextAnywhere("*Break*", cutWithin + slack));
        EXPECT_LT(Clock::now() - before, cutWithin);
        EXPECT_EQ(squeezed(screenDump()).find("PRINTERERROR"), std::string::npos) << screenDump();
        typeKeys("q");
    }
    EXPECT_EQ(waitForExit(), GetParam().status);
    if (GetParam().signal != 0) {
        EXPECT_LT(Clock::now() - before, milliseconds(1500));
    }
    EXPECT_TRUE(terminalRestored());
    ASSERT_NO_FATAL_FAILURE(expectSaidWhatBecameOfTheReport());
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutHandOverE2eTest,
                         ::testing::Values(CutCase{"CtrlC", "C-c", 0, 130},
                                           CutCase{"Sigterm", "", SIGTERM, 128 + SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Printing to a file ----

class PrintToFileE2eTest : public PrintedRunE2eTest {
  protected:
    // The program with --print-to FILE, and no scheduler where it would look.
    void startPrintingTo(const std::string& file) {
        start(StartOptions()
                  .withVariable("CUPS_SERVER=" + scratchDir() + "/no-cupsd.sock")
                  .withRedirections("--print-to '" + file + "'"));
    }
};

// The golden loan's first years: the file's bytes are the report's, as the
// whole golden report is checked in memory by the schedule's own tests.
TEST_F(PrintToFileE2eTest, PrintedRunLeavesTheGoldenReportInTheFile) {
    constexpr int years = 3;
    const std::string file = scratchDir() + "/report.txt";
    const std::string dateBefore = todayDateText();
    startPrintingTo(file);
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(30, "a. borrower"));
    ASSERT_NO_FATAL_FAILURE(yearsToTheSelection(years));
    typeKeys("3\r");
    EXPECT_EQ(waitForExit(), 0);
    const std::string dateAfter = todayDateText();
    EXPECT_FALSE(waitForTextAnywhere("varno:", milliseconds(200)));

    EXPECT_TRUE(isGoldenReport(fileText(file), dateBefore, dateAfter, years));
}

TEST_F(PrintToFileE2eTest, FileThatCannotBeWrittenIsAPrinterErrorWithItsReasonAtTheEnd) {
    const std::string file = scratchDir() + "/no-such-folder/report.txt";
    startPrintingTo(file);
    ASSERT_NO_FATAL_FAILURE(printedRunToTheName("a"));
    ASSERT_TRUE(waitForText(11, "PRINTER ERROR .... RETURN TO START"));
    ASSERT_TRUE(waitForText(17, " Enter FIRST PAYMENT Date of loan"));
    typeKeys("x\r");
    ASSERT_NO_FATAL_FAILURE(quitFromTheMenu());
    EXPECT_TRUE(
        saidAfterTheProgram("varno: cannot print to " + file + ": No such file or directory"));
    // With --print-to, no other printer is looked for.
    EXPECT_FALSE(waitForTextAnywhere("no printer", milliseconds(200)));
}

}  // namespace
}  // namespace varno::e2e
