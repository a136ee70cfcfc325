// When the real program hands a report to a print scheduler of the test's
// own: never before the report can get no more text, however long the user
// waits at its prompts and at the selection; and a report cut off by a
// signal, a crash included, never reaches the queue and is said to be lost.
#include <signal.h>

#include <filesystem>
#include <vector>

#include "e2e/PrintedRun.h"

namespace varno::e2e {
namespace {

using std::chrono::milliseconds;

// How long the user waits at each prompt of the printed run.
constexpr milliseconds pauseAtAPrompt{1500};

class SpoolerHandOverE2eTest : public PrintedRunE2eTest {
  protected:
    void startOnTheQueue() {
        StartOptions options;
        ASSERT_NO_FATAL_FAILURE(printOnPrivateSpooler(options));
        if (!IsSkipped()) {
            start(options);
        }
    }
    // Waits a while at a prompt; no job may reach the queue meanwhile.
    void waitAtThePrompt(const std::string& prompt) {
        SCOPED_TRACE(prompt);
        ASSERT_TRUE(waitForTextAnywhere(prompt));
        std::this_thread::sleep_for(pauseAtAPrompt);
        EXPECT_TRUE(spooledReports().empty()) << "a job reached the queue before the report ended";
    }
};

TEST_F(SpoolerHandOverE2eTest, LongWaitsAtThePromptsQueueNothingUntilTheSelectionIsAnswered) {
    ASSERT_NO_FATAL_FAILURE(startOnTheQueue());
    if (IsSkipped()) {
        return;
    }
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
    ASSERT_NO_FATAL_FAILURE(waitAtThePrompt("3) QUIT  ? "));
    // The answer ends the report: the queue gets it whole.
    typeKeys("3\r");
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_TRUE(terminalRestored());
    const std::vector<std::string> reports = spooledReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("This amortization is for >> LATE"), std::string::npos);
    EXPECT_TRUE(reports[0].ends_with("\f")) << reports[0];
}

TEST_F(SpoolerHandOverE2eTest, SignalInTheMiddleOfAReportQueuesNothingAndSaysItWasNotPrinted) {
    // Those that ask the program to end, and those that end it at once (in
    // the sanitizer build a crash belongs to the sanitizer, which reports it).
    std::vector<int> signals = {SIGTERM, SIGHUP, SIGUSR1};
#if !defined(__SANITIZE_ADDRESS__)
    signals.push_back(SIGSEGV);
#endif
    for (const int signal : signals) {
        SCOPED_TRACE(strsignal(signal));
        ASSERT_NO_FATAL_FAILURE(startOnTheQueue());
        if (IsSkipped()) {
            return;
        }
        // The printed heading is the report under way at the months prompt.
        ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(1, "cut"));
        ASSERT_EQ(kill(programPid(), signal), 0);
        EXPECT_EQ(waitForExit(), 128 + signal);
        EXPECT_TRUE(terminalRestored());
        EXPECT_TRUE(saidAfterTheProgram("varno: the unfinished report was not printed"));
        std::this_thread::sleep_for(milliseconds(200));
        EXPECT_TRUE(spooledReports().empty());
    }
}

}  // namespace
}  // namespace varno::e2e
