// Whole amortization runs from the main menu through the schedule to the
// selection: the printed report of a 30-year run against its golden text, a
// continued run (selection 1) and a new loan after a larger one (selection 2).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "screens/amortization/ScheduleTestSupport.h"

namespace varno::testing {

using namespace std::chrono_literals;

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The line (counted from 1 at CR LF ends) where two printouts first differ.
int firstDifferentLine(const std::string& a, const std::string& b) {
    int line = 1;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
            return line;
        }
        if (a[i] == '\n') {
            ++line;
        }
    }
    return line;
}

}  // namespace

class WholeRun : public ScheduleTest {
  protected:
    // From the menu: the standard loan terms, confirmed, no payoff balance and no
    // additional payment, then the print answer.
    void typeStandardRun(const std::string& print) {
        keys.type("2");
        keys.type("01/01/1995\r100000\r0\r8.5\r30\r");
        keys.type("+0\r0\r" + print + "\r");
    }
    // The year screens: the pauses before a year's screen is cleared.
    std::vector<ScreenImage> yearPauses() const {
        std::vector<ScreenImage> screens;
        for (const auto& pause : pauses) {
            if (pause.length == 700ms) {
                screens.push_back(pause.screen);
            }
        }
        return screens;
    }
};

// The printed report of the whole run, byte for byte: the summary page, the
// opening lines, 38-row pages with form feeds and page-break headers, the year
// totals; quitting leaves the last page open.
TEST_F(WholeRun, PrintedThirtyYearsMatchTheGoldenText) {
    typeStandardRun("1");
    keys.type("A. BORROWER\r\r");  // the name and the heading's closing prompt
    keys.type("\r");               // the printer is ready
    keys.type("\r");               // every month
    keys.type("3\r");              // quit
    EXPECT_EQ(runFrom(EntryPoint::ColdStart), 0);
    EXPECT_TRUE(keys.exhausted());

    const std::string actual = printed();
    if (const char* out = std::getenv("VARNO_GOLDEN_OUT")) {
        std::ofstream(out, std::ios::binary) << actual;
    }
    const std::filesystem::path golden = VARNO_GOLDEN_REPORT;
    ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
    const std::string expected = readFile(golden);
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_TRUE(actual == expected)
        << "the printout differs from " << golden << " at line "
        << firstDifferentLine(actual, expected) << " (set VARNO_GOLDEN_OUT to write it)";
    EXPECT_EQ(yearPauses().size(), 30u);
}

// Selection 1 after twelve months: the next schedule starts from the carried
// balance, in the December the one-year stop left, and its first December
// total adds to the principal total the stop left standing.
TEST_F(WholeRun, ContinuedRunStartsFromTheEndingBalance) {
    typeStandardRun("2");
    keys.type("12\r");  // the one-year stop at December 1995
    keys.type("1\r");   // continue with the ending balance
    keys.type("+");     // the summary again; no payoff question on a continued run
    keys.type("0\r2\r");
    keys.type("2\r");  // two rows: December 1995 again and January 1996
    keys.type("x");    // the end pause
    keys.type("3\r");
    EXPECT_EQ(runFrom(EntryPoint::ColdStart), 0);
    EXPECT_TRUE(keys.exhausted());

    const auto years = yearPauses();
    ASSERT_EQ(years.size(), 1u);
    EXPECT_EQ(imageRow(years[0], 5), firstHeaderText);
    EXPECT_EQ(imageRow(years[0], 7), scheduleLine(1995, 12, 1, "99178.14", "702.98", "65.93"));
    EXPECT_EQ(imageRow(years[0], 9), interestTotal("702.98"));
    EXPECT_EQ(imageRow(years[0], 10), principalTotal("821.85"));
    EXPECT_EQ(loan.schedule.paymentNumber, 3);
    // The January row was completed: the month has moved on to February.
    EXPECT_EQ(loan.schedule.paymentMonth, 2);
    EXPECT_EQ(loan.schedule.paymentYear, 1996);
    EXPECT_EQ(shownAmount(loan.schedule.balance), "99111.74");
    EXPECT_TRUE(vp.printer.bytes.empty());
}

// Selection 2 after the whole 30-year schedule: a loan of 500 meets the last
// principal part of 769.37 and is paid in its first row.
TEST_F(WholeRun, SmallerLoanAfterTheWholeThirtyYears) {
    typeStandardRun("2");
    keys.type("\r");  // every month
    keys.type("2\r");
    keys.type("01/01/2000\r500\r0\r8.5\r1\r+0\r0\r2\r");
    keys.type("\r");  // every month of the new loan
    // The script ends at the selection, which waits under the rows and totals
    // of the new loan.
    EXPECT_EQ(runFrom(EntryPoint::ColdStart), std::nullopt);
    const ScreenImage& waiting = console.screen().image();
    EXPECT_EQ(imageRow(waiting, 4), firstHeaderText);
    EXPECT_EQ(imageRow(waiting, 6), scheduleLine(2000, 1, 1, "0.00", "3.54", "500.00"));
    EXPECT_EQ(imageRow(waiting, 7), "");
    EXPECT_EQ(imageRow(waiting, 8), interestTotal("3.54"));
    EXPECT_EQ(imageRow(waiting, 9), principalTotal("0.00"));
    EXPECT_EQ(imageRow(waiting, 24).substr(0, 20), "        1) CONTINUE ");
    EXPECT_EQ(loan.schedule.stopFlag, 1);
}

}  // namespace varno::testing
