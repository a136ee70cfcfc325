// The schedule in a real terminal: a printed 30-year run one calendar year
// per screen, its report through a fake `lp` against the golden text and the
// program's peak resident size over it; a run stopped at the first December,
// a run continued from its ending balance.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/PrintedRun.h"
#include "e2e/VarnoE2eTest.h"

namespace varno::e2e {
namespace {

using std::chrono::milliseconds;

// A 30-year run pauses 0.7 s on each of its 30 year screens; the sanitizer
// build needs more time around that.
constexpr milliseconds wholeRunLimit{75000};

const std::string dashes(80, '-');
const std::string firstHeader =
    "Year         Month         Pmt.#                Bal.       Int.      Prin";
const std::string repeatedHeader =
    " Year         Month         Pmt.#               Bal.       Int.      Prin";
const std::string selectionExplanation =
    "SELECTION: (1 will continue using ending bal.  2 will allow new input  3 quits)";
const std::string selectionPrompt =
    "        1) CONTINUE WITH CURRENT VALUES 2) NEW VALUES OR 3) QUIT  ? ";
const std::string pausePrompt = std::string(14, ' ') + "PRESS ANY KEY TO CONTINUE >>";

// A schedule row as shown: year, month and number in 14-column zones, each
// with its sign place, then the three amounts right-aligned in 11 columns.
struct ScheduleRow {
    int year, month, number;
    const char* balance;
    const char* interest;
    const char* principal;
};

std::string zoned(int value) {
    std::string text = " " + std::to_string(value);
    return text + std::string(14 - text.size(), ' ');
}

std::string amount(const std::string& text) {
    return std::string(11 - text.size(), ' ') + text;
}

std::string lineOf(const ScheduleRow& r) {
    return zoned(r.year) + zoned(r.month) + zoned(r.number) + amount(r.balance) +
           amount(r.interest) + amount(r.principal);
}

std::string interestTotal(const std::string& value) {
    return std::string(28, ' ') + "   Interest for year " + amount(value);
}

std::string principalTotal(const std::string& value) {
    return std::string(28, ' ') + "  Principal for year " + amount(value);
}

std::string trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The rows (1-25) of a screen, numbered, for failure messages.
std::string dump(const std::vector<std::string>& rows) {
    std::ostringstream out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out << (i + 1 < 10 ? " " : "") << i + 1 << "|" << trimmed(rows[i]) << "\n";
    }
    return out.str();
}

// The line of the text that holds the position, without its line end.
std::string lineAround(const std::string& text, std::size_t position) {
    const std::size_t rowStart = position == 0 ? 0 : text.rfind('\n', position - 1);
    const std::size_t begin = rowStart == std::string::npos || position == 0 ? 0 : rowStart + 1;
    const std::size_t end = text.find_first_of("\r\n", begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// A figure of the process's status in kB ("VmHWM", "RssFile"), or -1.
long statusKb(pid_t pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(name + ":")) {
            return std::stol(line.substr(name.size() + 1));
        }
    }
    return -1;
}

// The peak resident size less the files mapped now (the program's and its
// libraries' code, shared with every process that maps them): the memory
// of the program's own that its run took at most. The spooler module, which
// the report's start loads, maps CUPS's library and some 30 more. Unused in
// the sanitizer build, whose own memory is no measure of the program's.
[[maybe_unused]] long peakResidentKb(pid_t pid) {
    const long peak = statusKb(pid, "VmHWM");
    const long files = statusKb(pid, "RssFile");
    return peak < 0 || files < 0 ? -1 : peak - files;
}

class ScheduleE2eTest : public VarnoE2eTest {
  protected:
    // From the start of the program: 100000 at 8.5 % for 30 years from the
    // date, no payoff balance, no additional payment, the print answer; then
    // the wait for the months prompt (or, printing, for the name prompt).
    void startLoanRun(const std::string& date, const std::string& print,
                      const StartOptions& options = {}) {
        start(options);
        ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
        typeKeys("2");
        ASSERT_TRUE(waitForText(17, "Enter FIRST PAYMENT Date of loan"));
        typeKeys(date + "\r100000\r0\r8.5\r30\r");
        ASSERT_TRUE(waitForText(18, " Is all the above correct (+) = YES (-)= NO "));
        typeKeys("+0\r0\r" + print + "\r");
        if (print == "1") {
            ASSERT_TRUE(waitForText(2, "This amortization is for (enter name) "));
        } else {
            ASSERT_NO_FATAL_FAILURE(waitForMonthsPrompt());
        }
    }
    void waitForMonthsPrompt() {
        ASSERT_TRUE(waitForText(
            4, "      How many months to display/print (PRESS ENTER FOR ALL 'X' TO QUIT) ? "));
    }
    // The printed run's heading answered (the name, its closing prompt, the
    // printer prompt), to the months prompt.
    void answerPrintedHeading() {
        typeKeys("a. borrower\r");
        ASSERT_TRUE(waitForTextAnywhere("Press any key to continue >> ? "));
        typeKeys("\r");
        ASSERT_TRUE(waitForText(2, "PRESS ENTER ? "));
        typeKeys("\r");
        ASSERT_NO_FATAL_FAILURE(waitForMonthsPrompt());
    }
    // The screen at the moment it satisfies the condition; empty if it never
    // does within the limit (the failure is recorded).
    std::vector<std::string> screenWhen(
        const std::function<bool(const std::vector<std::string>&)>& condition,
        std::string_view what, milliseconds limit) {
        std::vector<std::string> seen;
        const auto found = waitForScreen(
            [&](const std::vector<std::string>& rows) {
                if (rows.size() >= 25 && condition(rows)) {
                    seen = rows;
                    return true;
                }
                return false;
            },
            what, limit);
        EXPECT_TRUE(found);
        return seen;
    }
    // A year's screen, caught once its principal total stands on `totalRow`
    // below its row in `lastRow`: it stays only for the pause before it is
    // cleared.
    std::vector<std::string> yearScreen(const ScheduleRow& last, int lastRow, int totalRow,
                                        milliseconds limit) {
        const std::string lastLine = lineOf(last);
        return screenWhen(
            [&](const std::vector<std::string>& rows) {
                return trimmed(rows[lastRow - 1]) == lastLine &&
                       rows[totalRow - 1].find("Principal for year") != std::string::npos;
            },
            "the screen of " + std::to_string(last.year) + " with its totals", limit);
    }
    // The selection waiting, its prompt on row 24 after the scroll.
    void waitForSelection(milliseconds limit = waitLimit) {
        ASSERT_TRUE(waitForText(24, selectionPrompt, limit));
        ASSERT_TRUE(waitForCursor(24, 69));
    }
    void expectSelectionRows() {
        EXPECT_EQ(row(19), dashes);
        EXPECT_EQ(row(20), "");
        EXPECT_EQ(row(21), "");
        EXPECT_EQ(row(22), selectionExplanation);
        EXPECT_EQ(row(23), "");
        EXPECT_EQ(row(24), trimmed(selectionPrompt));
        EXPECT_EQ(row(25), "");
    }
    void expectRows(const std::vector<std::string>& screen, int first,
                    const std::vector<ScheduleRow>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int r = first + static_cast<int>(i);
            EXPECT_EQ(trimmed(screen[r - 1]), lineOf(rows[i])) << "row " << r << "\n"
                                                               << dump(screen);
        }
    }
    void expectEmptyRows(int from, int to) {
        for (int r = from; r <= to; ++r) {
            EXPECT_EQ(row(r), "") << "row " << r << "\n" << screenDump();
        }
    }
    // "3" at the selection ends the program.
    void quitAtSelection() {
        typeKeys("3\r");
        EXPECT_EQ(waitForExit(), 0);
        EXPECT_TRUE(terminalRestored());
    }
    // A whole 30-year run of 100000 at 8.5 % from January 1995 on the
    // screen, from its first year to the selection.
    void expectThirtyYearScreensToTheSelection() {
        // The first year under the first header, its totals below.
        const auto first =
            yearScreen({1995, 12, 12, "99244.07", "703.44", "65.47"}, 18, 21, waitLimit);
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(trimmed(first[4]), firstHeader);
        expectRows(first, 7, {{1995, 1, 1, "99939.42", "708.33", "60.58"}});
        EXPECT_EQ(trimmed(first[19]), interestTotal("8471.00"));
        EXPECT_EQ(trimmed(first[20]), principalTotal("755.92"));

        // The last year under the repeated header: the last payment shows as its
        // principal the whole balance left before it, and 5.91 stays unpaid.
        const auto last =
            yearScreen({2024, 12, 360, "5.91", "5.45", "769.37"}, 18, 21, wholeRunLimit);
        ASSERT_FALSE(last.empty());
        for (int r : {1, 2, 3, 4, 6, 19}) {
            EXPECT_EQ(trimmed(last[r - 1]), "") << "row " << r << "\n" << dump(last);
        }
        EXPECT_EQ(trimmed(last[4]), repeatedHeader);
        expectRows(last, 7,
                   {{2024, 1, 349, "8114.78", "62.48", "706.43"},
                    {2024, 2, 350, "7403.35", "57.48", "711.43"},
                    {2024, 3, 351, "6686.88", "52.44", "716.47"},
                    {2024, 4, 352, "5965.34", "47.37", "721.54"},
                    {2024, 5, 353, "5238.68", "42.25", "726.66"},
                    {2024, 6, 354, "4506.88", "37.11", "731.80"},
                    {2024, 7, 355, "3769.89", "31.92", "736.99"},
                    {2024, 8, 356, "3027.68", "26.70", "742.21"},
                    {2024, 9, 357, "2280.22", "21.45", "747.46"},
                    {2024, 10, 358, "1527.46", "16.15", "752.76"},
                    {2024, 11, 359, "769.37", "10.82", "758.09"},
                    {2024, 12, 360, "5.91", "5.45", "769.37"}});
        EXPECT_EQ(trimmed(last[19]), interestTotal("411.62"));
        EXPECT_EQ(trimmed(last[20]), principalTotal("8815.30"));

        // A balance is left, so that screen is cleared too; the selection then
        // scrolls the repeated header up to row 4.
        ASSERT_NO_FATAL_FAILURE(waitForSelection());
        expectEmptyRows(1, 3);
        EXPECT_EQ(row(4), repeatedHeader);
        expectEmptyRows(5, 18);
        expectSelectionRows();
    }
};

// The first ten months of 100000 at 8.5 % for 30 years.
std::vector<ScheduleRow> firstTenMonths(int firstMonth) {
    const char* amounts[][3] = {
        {"99939.42", "708.33", "60.58"}, {"99878.41", "707.90", "61.01"},
        {"99816.97", "707.47", "61.44"}, {"99755.10", "707.04", "61.87"},
        {"99692.79", "706.60", "62.31"}, {"99630.04", "706.16", "62.75"},
        {"99566.84", "705.71", "63.20"}, {"99503.20", "705.27", "63.64"},
        {"99439.10", "704.81", "64.10"}, {"99374.55", "704.36", "64.55"},
    };
    std::vector<ScheduleRow> rows;
    for (int i = 0; i < 10; ++i) {
        rows.push_back({1995, firstMonth + i, i + 1, amounts[i][0], amounts[i][1], amounts[i][2]});
    }
    return rows;
}

TEST_F(ScheduleE2eTest, TwelveMonthsFromMarchStopAtTheFirstDecember) {
    ASSERT_NO_FATAL_FAILURE(startLoanRun("03/01/1995", "2"));
    typeKeys("12\r");
    ASSERT_NO_FATAL_FAILURE(waitForSelection());
    // March to December stay on the screen, one row up after the scroll.
    const std::vector<std::string> screen = screenRows();
    ASSERT_EQ(screen.size(), 25u);
    expectEmptyRows(1, 3);
    EXPECT_EQ(row(4), firstHeader);
    EXPECT_EQ(row(5), "");
    expectRows(screen, 6, firstTenMonths(3));
    EXPECT_EQ(row(16), "");
    // The selection blanks the interest total's row before it draws; the
    // principal total below it stays.
    EXPECT_EQ(row(17), "");
    EXPECT_EQ(row(18), principalTotal("625.45"));
    expectSelectionRows();
    quitAtSelection();
}

TEST_F(ScheduleE2eTest, ContinuedRunGoesOnFromTheEndingBalance) {
    ASSERT_NO_FATAL_FAILURE(startLoanRun("01/01/1995", "2"));
    typeKeys("5\r");
    // Five rows, then the end pause.
    ASSERT_TRUE(waitForText(18, pausePrompt));
    const std::vector<ScheduleRow> months = firstTenMonths(1);
    expectRows(screenRows(), 7, std::vector<ScheduleRow>(months.begin(), months.begin() + 5));
    typeKeys("x");
    ASSERT_NO_FATAL_FAILURE(waitForSelection());
    typeKeys("1\r");

    // The summary again, and after it no payoff question: the additional
    // payment is asked at row 19.
    ASSERT_TRUE(waitForText(18, " Is all the above correct (+) = YES (-)= NO "));
    EXPECT_EQ(row(6), std::string(14, ' ') + "        Principal of loan = $    100000.00");
    EXPECT_EQ(row(12), std::string(14, ' ') + "        Calculated paymt  = $       768.91");
    typeKeys("+");
    ASSERT_TRUE(waitForText(19, std::string(14, ' ') + "Enter additional payment or '0'  ? "));
    EXPECT_FALSE(waitForTextAnywhere("payoff balance", milliseconds(0)));
    typeKeys("0\r2\r");
    ASSERT_NO_FATAL_FAILURE(waitForMonthsPrompt());
    typeKeys("3\r");

    // The next schedule counts from 1 again, from June and the balance left after May.
    ASSERT_TRUE(waitForText(18, pausePrompt));
    EXPECT_EQ(row(5), firstHeader);
    expectRows(screenRows(), 7,
               {{1995, 6, 1, "99630.04", "706.16", "62.75"},
                {1995, 7, 2, "99566.84", "705.71", "63.20"},
                {1995, 8, 3, "99503.20", "705.27", "63.64"}});
    expectEmptyRows(10, 17);
    typeKeys("x");
    ASSERT_NO_FATAL_FAILURE(waitForSelection());
    quitAtSelection();
}

class PrintedScheduleE2eTest : public ScheduleE2eTest {
  protected:
    void SetUp() override {
        ScheduleE2eTest::SetUp();
        if (printerDevicePresent()) {
            GTEST_SKIP() << "a printer device is present: the program would print on it";
        }
    }
};

// The one whole 30-year run at its real pace, printed: every year on the
// screen to the last and the selection, the job the golden report, and the
// program's peak resident size at the end. The screens' other runs, the
// printed reports' other paths and the golden bytes themselves are checked
// on shorter runs and in memory.
TEST_F(PrintedScheduleE2eTest, ThirtyYearRunShowsItsYearsPrintsTheGoldenReportInLittleMemory) {
    const std::string dateBefore = todayDateText();
    StartOptions options;
    ASSERT_NO_FATAL_FAILURE(printOnPrivateSpooler(options));
    if (IsSkipped()) {
        return;
    }
    ASSERT_NO_FATAL_FAILURE(startLoanRun("01/01/1995", "1", options));
    ASSERT_NO_FATAL_FAILURE(answerPrintedHeading());
    typeKeys("\r");
    ASSERT_NO_FATAL_FAILURE(expectThirtyYearScreensToTheSelection());

    // At the selection the whole report has been made; the answer hands it over.
#if !defined(__SANITIZE_ADDRESS__)
    // (The sanitizer build's own memory is no measure of the program's.)
    const long peakKb = peakResidentKb(programPid());
    ASSERT_GT(peakKb, 0);
    std::cout << "peak resident size of a printed 30-year run, mapped files left out: " << peakKb
              << " kB\n";
    RecordProperty("peak_resident_kb", std::to_string(peakKb));
    constexpr long limitKb = 8000 * 1000 / 1024;
    EXPECT_LT(peakKb, limitKb);
#endif
    quitAtSelection();
    const std::string dateAfter = todayDateText();

    const std::string golden = fileText(goldenReportPath.string());
    ASSERT_FALSE(golden.empty()) << goldenReportPath;
    // The golden report was printed on the test clock's day; only the
    // borrower line carries the day it is printed on.
    const std::string goldenBorrower = "A. BORROWER on " + goldenPrintDate + "\r\n";
    const std::size_t at = golden.find(goldenBorrower);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(golden.find(goldenPrintDate, at + goldenBorrower.size()), std::string::npos);

    const std::vector<std::string> reports = spooledReports();
    ASSERT_EQ(reports.size(), 1u);
    const std::string& job = reports[0];
    const std::string expected = goldenPrintedOn(golden, dateAfter);
    if (job != expected && job != goldenPrintedOn(golden, dateBefore)) {
        std::size_t differ = 0;
        while (differ < job.size() && differ < expected.size() && job[differ] == expected[differ]) {
            ++differ;
        }
        const std::size_t line = std::count(expected.begin(), expected.begin() + differ, '\n') + 1;
        ADD_FAILURE() << "the job (" << job.size() << " bytes) differs from " << goldenReportPath
                      << " (" << expected.size() << " bytes) at line " << line
                      << ":\n  job:    " << lineAround(job, differ)
                      << "\n  golden: " << lineAround(expected, differ);
    }
}

}  // namespace
}  // namespace varno::e2e
