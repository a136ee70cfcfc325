// The printer channel of the real program through stand-in `lp` scripts: one
// job for each report, handed on whole at its end; a report cut off by a
// signal starts no lp at all; a spooler that hangs or refuses the job is a
// printer error within a few seconds and never outlives the program; what
// went wrong is said on standard error once the terminal is back. And --print-to FILE, with no lp
// at all.
#include <algorithm>
#include <filesystem>
#include <regex>

#include "e2e/PrintedRun.h"

namespace varno::e2e {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Each job in a folder of its own: its title, its text, and "done" once lp
// has read its input to the end.
const std::string keepingSpooler =
    "d=$(mktemp -d \"$out/job.XXXXXX\")\n"
    "printf '%s' \"$2\" > \"$d/title\"\n"
    "cat > \"$d/text\"\n"
    "touch \"$d/done\"\n"
    "echo 'request id is fake-1 (0 file(s))'";
// Records its pid, takes the report, and never ends.
const std::string hangingSpooler = "echo $$ > \"$out/lp.pid\"\ncat > /dev/null\nexec sleep 60";

// The spooler's longest wait at the end of the program, and what a test allows beyond it.
constexpr milliseconds quitWait{5000};
constexpr milliseconds slack{2500};

class PrintingE2eTest : public PrintedRunE2eTest {
  protected:
    struct Job {
        std::string title;
        std::string text;
        bool done;
    };
    // The jobs the keeping spooler got, oldest title first.
    std::vector<Job> jobs() {
        std::vector<Job> found;
        for (const auto& entry : std::filesystem::directory_iterator(scratchDir())) {
            if (entry.path().filename().string().starts_with("job.")) {
                found.push_back({fileText((entry.path() / "title").string()),
                                 fileText((entry.path() / "text").string()),
                                 std::filesystem::exists(entry.path() / "done")});
            }
        }
        std::sort(found.begin(), found.end(),
                  [](const Job& a, const Job& b) { return a.title < b.title; });
        return found;
    }
    // Waits until this many jobs are done.
    bool jobsDone(std::size_t count) {
        const auto end = Clock::now() + waitLimit;
        while (Clock::now() < end) {
            const std::vector<Job> now = jobs();
            if (std::count_if(now.begin(), now.end(), [](const Job& j) { return j.done; }) ==
                static_cast<long>(count)) {
                return true;
            }
            std::this_thread::sleep_for(milliseconds(20));
        }
        return false;
    }
    pid_t spoolerPid() {
        const std::string path = scratchDir() + "/lp.pid";
        EXPECT_TRUE(fileAppears(path));
        std::this_thread::sleep_for(milliseconds(20));
        return static_cast<pid_t>(std::stol("0" + fileText(path)));
    }
};

TEST_F(PrintingE2eTest, TwoPrintedReportsAreTwoJobsAndTheFirstPrintsWhileTheProgramRuns) {
    start(StartOptions().withVariable(fakeSpooler(keepingSpooler)));
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(1, "first"));
    ASSERT_NO_FATAL_FAILURE(allMonthsToTheSelection());

    // At the selection the first report has been handed on, whole.
    ASSERT_TRUE(jobsDone(1));
    const std::vector<Job> first = jobs();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].text.starts_with("\r\n\r\n\r\n\r\n\r\n"));
    EXPECT_NE(first[0].text.find("This amortization is for >> FIRST"), std::string::npos);
    // It ends with its form feed: the line end after it would make an empty page.
    EXPECT_TRUE(first[0].text.ends_with("\r\n\r\n\f")) << first[0].text;
    const std::regex titleForm("VARNO report \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d (.*)");
    std::smatch title;
    ASSERT_TRUE(std::regex_match(first[0].title, title, titleForm)) << first[0].title;
    EXPECT_EQ(title[1], "FIRST");

    // Continued: the second run is a report, and a job, of its own.
    typeKeys("1\r");
    ASSERT_NO_FATAL_FAILURE(printedFromTheConfirmation("second"));
    ASSERT_NO_FATAL_FAILURE(allMonthsToTheSelection());
    ASSERT_TRUE(jobsDone(2));
    typeKeys("3\r");
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_TRUE(terminalRestored());
    const std::vector<Job> both = jobs();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_NE(both[0].title, both[1].title);
    EXPECT_EQ(both[0].text, first[0].text);
    EXPECT_NE(both[1].text.find("This amortization is for >> SECOND"), std::string::npos);
    // lp's own messages never reach the screen.
    EXPECT_FALSE(waitForTextAnywhere("request id", milliseconds(200)));
}

TEST_F(PrintingE2eTest, SigtermInAPrintedScheduleQueuesNothingAndSaysSo) {
    start(StartOptions().withVariable(fakeSpooler(keepingSpooler)));
    // A heading left at the months prompt is a report already handed on.
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(30, "kept"));
    typeKeys("x\r");
    ASSERT_TRUE(jobsDone(1));
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(30, "cut"));
    const pid_t program = programPid();
    typeKeys("\r");
    // Two years into the schedule.
    ASSERT_TRUE(waitForText(7, " 1997 ", milliseconds(30000)));
    ASSERT_EQ(kill(program, SIGTERM), 0);
    EXPECT_EQ(waitForExit(), 128 + SIGTERM);
    EXPECT_TRUE(terminalRestored());
    EXPECT_TRUE(saidAfterTheProgram("varno: the unfinished report was not printed"));
    // The cut report never had an lp; the other stays.
    const std::vector<Job> all = jobs();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].done);
    EXPECT_TRUE(all[0].title.ends_with(" KEPT")) << all[0].title;
}

TEST_F(PrintingE2eTest, SpoolerThatNeverEndsIsAPrinterErrorWithinFiveSecondsAndIsEnded) {
    start(StartOptions().withVariable(fakeSpooler(hangingSpooler)));
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(1, "a"));
    // The heading is handed over as a report of its own when X leaves.
    const auto before = Clock::now();
    typeKeys("x\r");
    const pid_t lp = spoolerPid();
    ASSERT_TRUE(waitForText(11, "PRINTER ERROR .... RETURN TO START", quitWait + slack));
    const auto waited = Clock::now() - before;
    EXPECT_GE(waited, quitWait - milliseconds(500));
    EXPECT_LT(waited, quitWait + slack);
    EXPECT_FALSE(processRuns(lp));
    ASSERT_TRUE(waitForText(17, " Enter FIRST PAYMENT Date of loan"));
    // Caps Lock is on: the x comes as the X that leaves.
    typeKeys("x\r");
    ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    typeKeys("3");
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_TRUE(terminalRestored());
    EXPECT_TRUE(saidAfterTheProgram(
        "varno: lp had not handed the report to the spooler after 5 s and was ended; the report "
        "may not be printed"));
}

TEST_F(PrintingE2eTest, SignalDuringTheWaitForTheSpoolerEndsTheProgramAtOnce) {
    start(StartOptions().withVariable(fakeSpooler(hangingSpooler)));
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(1, "a"));
    const pid_t program = programPid();
    typeKeys("x\r");
    const pid_t lp = spoolerPid();
    std::this_thread::sleep_for(milliseconds(500));
    const auto before = Clock::now();
    ASSERT_EQ(kill(program, SIGTERM), 0);
    EXPECT_EQ(waitForExit(), 128 + SIGTERM);
    EXPECT_LT(Clock::now() - before, milliseconds(1500));
    EXPECT_TRUE(terminalRestored());
    EXPECT_TRUE(saidAfterTheProgram(
        "varno: lp was ended by a signal to the program before it had handed the report to the "
        "spooler; the report may not be printed"));
    EXPECT_FALSE(processRuns(lp));
}

TEST_F(PrintingE2eTest,
       JobTheSpoolerRefusesIsAPrinterErrorWithItsReasonAfterTheTerminalIsRestored) {
    start(StartOptions().withVariable(fakeSpooler(
        "cat > \"$out/job\"\necho 'lp: Error - no default destination available.' >&2\nexit 1")));
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(1, "a"));
    typeKeys("x\r");
    ASSERT_TRUE(waitForText(11, "PRINTER ERROR .... RETURN TO START"));
    ASSERT_TRUE(waitForText(17, " Enter FIRST PAYMENT Date of loan"));
    typeKeys("x\r");
    ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    typeKeys("3");
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_TRUE(terminalRestored());
    EXPECT_TRUE(saidAfterTheProgram(
        "varno: the print spooler did not accept the report: lp: Error - no default destination "
        "available."));
}

// ---- Printing to a file ----

class PrintToFileE2eTest : public PrintedRunE2eTest {
  protected:
    // The program with --print-to FILE and no lp on its PATH.
    void startPrintingTo(const std::string& file) {
        const std::string noSpooler = scratchDir() + "/no-lp";
        std::filesystem::create_directories(noSpooler);
        start(StartOptions()
                  .withVariable("PATH=" + noSpooler)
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
    ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    typeKeys("2");
    ASSERT_TRUE(waitForText(17, "Enter FIRST PAYMENT Date of loan"));
    typeKeys("01/01/1995\r100000\r0\r8.5\r1\r+0\r0\r1\r");
    ASSERT_TRUE(waitForText(2, "This amortization is for (enter name) "));
    typeKeys("a\r");
    ASSERT_TRUE(waitForText(11, "PRINTER ERROR .... RETURN TO START"));
    ASSERT_TRUE(waitForText(17, " Enter FIRST PAYMENT Date of loan"));
    typeKeys("x\r");
    ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    typeKeys("3");
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_TRUE(terminalRestored());
    EXPECT_TRUE(
        saidAfterTheProgram("varno: cannot print to " + file + ": No such file or directory"));
    // With --print-to, no other printer is looked for.
    EXPECT_FALSE(waitForTextAnywhere("no printer", milliseconds(200)));
}

}  // namespace
}  // namespace varno::e2e
