// When the real program hands a report to the spooler, through stand-in `lp`
// scripts that note when they start: never before the report ends, however
// long the user waits at its prompts; an lp that refuses the job then is a
// printer error with its reason said at the end; and a report cut off by a
// signal, a crash included, starts no lp and is said to be lost.
#include <signal.h>

#include <filesystem>
#include <vector>

#include "e2e/PrintedRun.h"

namespace varno::e2e {
namespace {

using std::chrono::milliseconds;

// Notes that it started, takes the job, and after a while gives up as lp
// does when the spooler dropped a job that waited too long for its end.
const std::string lateRefusingSpooler =
    "touch \"$out/lp.started\"\n"
    "cat > \"$out/job\"\n"
    "sleep 1\n"
    "echo 'lp: Unable to finish request.' >&2\n"
    "exit 1";
// Notes that it started and keeps the job.
const std::string keepingSpooler = "touch \"$out/lp.started\"\ncat > \"$out/job\"";
// How long the user waits at each prompt of the printed run.
constexpr milliseconds pauseAtAPrompt{1500};

class SpoolerHandOverE2eTest : public PrintedRunE2eTest {
  protected:
    bool spoolerStarted() const { return std::filesystem::exists(scratchDir() + "/lp.started"); }
    // Waits a while at a prompt; no lp may start meanwhile.
    void waitAtThePrompt(const std::string& prompt) {
        SCOPED_TRACE(prompt);
        ASSERT_TRUE(waitForTextAnywhere(prompt));
        std::this_thread::sleep_for(pauseAtAPrompt);
        EXPECT_FALSE(spoolerStarted()) << "lp started before the report ended";
    }
};

TEST_F(SpoolerHandOverE2eTest, LongWaitsAtThePromptsStartNoSpoolerAndALateRefusalIsAPrinterError) {
    start(StartOptions().withVariable(fakeSpooler(lateRefusingSpooler)));
    ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    typeKeys("2");
    ASSERT_TRUE(waitForText(17, "Enter FIRST PAYMENT Date of loan"));
    typeKeys("01/01/1995\r100000\r0\r8.5\r1\r");
    ASSERT_TRUE(waitForText(18, " Is all the above correct (+) = YES (-)= NO "));
    typeKeys("+0\r0\r1\r");
    ASSERT_NO_FATAL_FAILURE(waitAtThePrompt("This amortization is for (enter name) "));
    typeKeys("late\r");
    ASSERT_NO_FATAL_FAILURE(waitAtThePrompt("Press any key to continue >> ? "));
    typeKeys("\r");
    ASSERT_NO_FATAL_FAILURE(waitAtThePrompt("PRESS ENTER ? "));
    typeKeys("\r");
    ASSERT_NO_FATAL_FAILURE(waitAtThePrompt("How many months to display/print"));
    typeKeys("\r");
    // The report has ended: lp gets it whole, refuses it, and the user sees so.
    ASSERT_TRUE(waitForText(11, "PRINTER ERROR .... RETURN TO START"));
    EXPECT_TRUE(spoolerStarted());
    EXPECT_NE(fileText(scratchDir() + "/job").find("This amortization is for >> LATE"),
              std::string::npos);
    ASSERT_TRUE(waitForText(17, " Enter FIRST PAYMENT Date of loan"));
    typeKeys("x\r");
    ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    typeKeys("3");
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_TRUE(terminalRestored());
    EXPECT_TRUE(saidAfterTheProgram(
        "varno: the print spooler did not accept the report: lp: Unable to finish request."));
}

TEST_F(SpoolerHandOverE2eTest, SignalInTheMiddleOfAReportStartsNoSpoolerAndSaysItWasNotPrinted) {
    // Those that ask the program to end, and those that end it at once (in
    // the sanitizer build a crash belongs to the sanitizer, which reports it).
    std::vector<int> signals = {SIGTERM, SIGHUP, SIGUSR1};
#if !defined(__SANITIZE_ADDRESS__)
    signals.push_back(SIGSEGV);
#endif
    for (const int signal : signals) {
        SCOPED_TRACE(strsignal(signal));
        std::filesystem::remove(scratchDir() + "/lp.started");
        start(StartOptions().withVariable(fakeSpooler(keepingSpooler)));
        // The printed heading is the report under way at the months prompt.
        ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(1, "cut"));
        ASSERT_EQ(kill(programPid(), signal), 0);
        EXPECT_EQ(waitForExit(), 128 + signal);
        EXPECT_TRUE(terminalRestored());
        EXPECT_TRUE(saidAfterTheProgram("varno: the unfinished report was not printed"));
        std::this_thread::sleep_for(milliseconds(200));
        EXPECT_FALSE(spoolerStarted());
    }
}

}  // namespace
}  // namespace varno::e2e
