#pragma once
// What the printing scenarios share: a printed loan run typed from the menu,
// the golden report as a spooler gets it, and the program's standard error
// read on the restored screen.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e/VarnoE2eTest.h"

namespace varno::e2e {

// The golden 30-year report, as the printer channel prints it.
inline const std::filesystem::path goldenReportPath = VARNO_GOLDEN_REPORT;

// The day the golden report was printed on (the test clock of the unit tests).
inline const std::string goldenPrintDate = "03-14-1997";

// A printed golden report as it comes out on `today`: only the borrower line
// carries the day it is printed on. Empty when the report has no such line.
inline std::string goldenPrintedOn(std::string golden, const std::string& today) {
    const std::string goldenBorrower = "A. BORROWER on " + goldenPrintDate + "\r\n";
    const std::size_t at = golden.find(goldenBorrower);
    if (at == std::string::npos) {
        return {};
    }
    return golden.replace(at, goldenBorrower.size(), "A. BORROWER on " + today + "\r\n");
}

// A text as a print job hands it to a spooler: without the line ends that
// follow its last form feed.
inline std::string asSpooled(std::string text) {
    const std::size_t formFeed = text.rfind('\f');
    if (formFeed != std::string::npos &&
        text.find_first_not_of("\r\n", formFeed + 1) == std::string::npos) {
        text.resize(formFeed + 1);
    }
    return text;
}

// The start of the golden report that a run of its first `years` years
// prints: the summary page and the schedule to that year's totals and the
// blank line under them. The whole report for 30; empty when it has fewer.
inline std::string goldenReportStart(const std::string& golden, int years) {
    if (years >= 30) {
        return golden;
    }
    std::size_t at = 0;
    for (int year = 1; year <= years; ++year) {
        at = golden.find("Principal for year", at);
        if (at == std::string::npos) {
            return {};
        }
        ++at;
    }
    const std::size_t totalsEnd = golden.find("\r\n", at);
    if (totalsEnd == std::string::npos || golden.compare(totalsEnd + 2, 2, "\r\n") != 0) {
        return {};
    }
    return golden.substr(0, totalsEnd + 4);
}

// Whether a printed report of the golden loan's first `years` years is the
// golden one's start (the whole of it for 30) as a spooler gets it, printed
// on the day the run began or the day it ended.
inline ::testing::AssertionResult isGoldenReport(const std::string& printed,
                                                 const std::string& dayBefore,
                                                 const std::string& dayAfter, int years = 30) {
    const std::string golden =
        asSpooled(goldenReportStart(fileText(goldenReportPath.string()), years));
    if (goldenPrintedOn(golden, dayBefore).empty()) {
        return ::testing::AssertionFailure()
               << goldenReportPath << " has no borrower line or no " << years << " years";
    }
    if (printed == goldenPrintedOn(golden, dayBefore) ||
        printed == goldenPrintedOn(golden, dayAfter)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the report of " << printed.size() << " bytes is not the golden one of "
           << golden.size() << " (" << years << " years)";
}

// The text without its blanks and line ends, so that a message can be found
// on the screen however it wrapped.
inline std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\n' && c != '\r') {
            out.push_back(c);
        }
    }
    return out;
}

// Waits a while for the file to appear.
inline bool fileAppears(const std::filesystem::path& path,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::filesystem::exists(path);
}

// The names in the folder, hidden ones too, in order.
inline std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Whether a process runs; one that nobody reaped counts as running.
inline bool processRuns(pid_t pid) {
    return pid > 0 && kill(pid, 0) == 0;
}

class PrintedRunE2eTest : public VarnoE2eTest {
  protected:
    void SetUp() override {
        VarnoE2eTest::SetUp();
        if (printerDevicePresent()) {
            GTEST_SKIP() << "a printer device is present: the program would print on it";
        }
    }

    // From the menu: 100000 at 8.5 % for `years` from January 1995,
    // confirmed, printed for the borrower, to the months prompt.
    void printedRunToTheMonthsPrompt(int years, const std::string& borrower) {
        ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
        typeKeys("2");
        ASSERT_TRUE(waitForText(17, "Enter FIRST PAYMENT Date of loan"));
        typeKeys("01/01/1995\r100000\r0\r8.5\r" + std::to_string(years) + "\r");
        printedFromTheConfirmation(borrower);
    }
    // From the menu: 100000 at 8.5 % for a year from January 1995, printed,
    // and the borrower's name typed: the summary page's first line is printed.
    void printedRunToTheName(const std::string& borrower) {
        ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
        typeKeys("2");
        ASSERT_TRUE(waitForText(17, "Enter FIRST PAYMENT Date of loan"));
        typeKeys("01/01/1995\r100000\r0\r8.5\r1\r+0\r0\r1\r");
        ASSERT_TRUE(waitForText(2, "This amortization is for (enter name) "));
        typeKeys(borrower + "\r");
    }
    // The confirmation, no payoff balance, no additional payment, printed;
    // the name, the heading's closing prompt and the printer prompt.
    void printedFromTheConfirmation(const std::string& borrower) {
        ASSERT_TRUE(waitForText(18, " Is all the above correct (+) = YES (-)= NO "));
        typeKeys("+0\r0\r1\r");
        ASSERT_TRUE(waitForText(2, "This amortization is for (enter name) "));
        typeKeys(borrower + "\r");
        ASSERT_TRUE(waitForTextAnywhere("Press any key to continue >> ? "));
        typeKeys("\r");
        ASSERT_TRUE(waitForText(2, "PRESS ENTER ? "));
        typeKeys("\r");
        ASSERT_TRUE(waitForTextAnywhere("How many months to display/print"));
    }
    // Every month, to the selection.
    void allMonthsToTheSelection(std::chrono::milliseconds limit = waitLimit) {
        typeKeys("\r");
        ASSERT_TRUE(waitForText(24, "3) QUIT  ? ", limit));
    }
    // The first `years` years' months, their end pause, then the selection.
    void yearsToTheSelection(int years) {
        typeKeys(std::to_string(12 * years) + "\r");
        ASSERT_TRUE(waitForText(18, "PRESS ANY KEY TO CONTINUE >>", waitLimit));
        typeKeys("x");
        ASSERT_TRUE(waitForText(24, "3) QUIT  ? "));
    }
    // At the menu: 3 ends the program, normally, the terminal restored.
    void quitFromTheMenu() {
        ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
        typeKeys("3");
        EXPECT_EQ(waitForExit(), 0);
        EXPECT_TRUE(terminalRestored());
    }
    // Whether standard error said this, once the terminal was restored.
    ::testing::AssertionResult saidAfterTheProgram(const std::string& message) {
        return waitForScreen(
            [&](const std::vector<std::string>& rows) {
                std::string all;
                for (const std::string& line : rows) {
                    all += line;
                }
                return squeezed(all).find(squeezed(message)) != std::string::npos;
            },
            "\"" + message + "\" after the program");
    }
};

}  // namespace varno::e2e
