// The schedule on paper: the header, 38 rows a page with form feeds and the
// page-break header, the year totals, and where the printed page is closed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Failures.h"
#include "screens/amortization/ScheduleScreens.h"
#include "screens/amortization/ScheduleTestSupport.h"
#include "support/PrintedText.h"

namespace varno::testing {

namespace {

bool isRowLine(const std::string& line) {
    return line.size() == 75 && (line.substr(0, 3) == " 19" || line.substr(0, 3) == " 20");
}

}  // namespace

using PrintedSchedule = ScheduleTest;

TEST_F(PrintedSchedule, ThirtyYearsInPagesOf38Rows) {
    printedLoan();
    keys.type("\r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    const std::string text = printed();
    ASSERT_GE(text.size(), 2u);
    // The last printed page is left open: the text ends with the last total's empty line.
    EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");
    const auto lines = printedLines(text);

    // The first header at column 1 and an empty line, then the rows.
    ASSERT_GT(lines.size(), 60u);
    EXPECT_EQ(lines[0], firstHeaderText);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], scheduleLine(1995, 1, 1, "99939.42", "708.33", "60.58"));
    // December 1995 and its totals, then January 1996.
    EXPECT_EQ(lines[13], scheduleLine(1995, 12, 12, "99244.07", "703.44", "65.47"));
    EXPECT_EQ(lines[14], interestTotal("8471.00"));
    EXPECT_EQ(lines[15], principalTotal("755.92"));
    EXPECT_EQ(lines[16], "");
    EXPECT_EQ(lines[17], scheduleLine(1996, 1, 13, "99178.14", "702.98", "65.93"));

    // 38 rows and three years' totals make the first page; the totals do not count.
    EXPECT_EQ(lines[48], scheduleLine(1998, 2, 38, "97369.13", "690.26", "78.65"));
    EXPECT_EQ(lines[49], "\f");
    EXPECT_EQ(lines[50], std::string(14, ' '));
    EXPECT_EQ(lines[51], firstHeaderText);
    EXPECT_EQ(lines[52], "");
    EXPECT_EQ(lines[53], scheduleLine(1998, 3, 39, "97289.92", "689.70", "79.21"));

    // Every page after a form feed starts the same way with 38 rows.
    int formFeeds = 0;
    int rows = 0;
    int rowsOnPage = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 80u) << "line " << i;
        if (isRowLine(lines[i])) {
            ++rows;
            ++rowsOnPage;
        } else if (lines[i] == "\f") {
            ++formFeeds;
            EXPECT_EQ(rowsOnPage, 38) << "page " << formFeeds;
            rowsOnPage = 0;
            ASSERT_LT(i + 3, lines.size());
            EXPECT_EQ(lines[i + 1], std::string(14, ' '));
            EXPECT_EQ(lines[i + 2], firstHeaderText);
            EXPECT_EQ(lines[i + 3], "");
        } else if (lines[i].find("Interest for year") != std::string::npos) {
            // Totals only behind a December row.
            ASSERT_GE(i, 1u);
            EXPECT_EQ(lines[i - 1].substr(14, 4), " 12 ") << "line " << i;
            EXPECT_EQ(lines[i + 1].find("  Principal for year "), 28u);
            EXPECT_EQ(lines[i + 2], "");
        }
    }
    EXPECT_EQ(rows, 360);
    EXPECT_EQ(formFeeds, 9);
    EXPECT_EQ(rowsOnPage, 360 - 9 * 38);

    // The last page ends with row 360 and the 2024 totals.
    const std::size_t n = lines.size();
    EXPECT_EQ(lines[n - 4], scheduleLine(2024, 12, 360, "5.91", "5.45", "769.37"));
    EXPECT_EQ(lines[n - 3], interestTotal("411.62"));
    EXPECT_EQ(lines[n - 2], principalTotal("8815.30"));
    EXPECT_EQ(lines[n - 1], "");
}

// Totals reach paper only for a December or a stopped schedule; the closing
// totals always close the printed page.
TEST_F(PrintedSchedule, ClosingTotalsOfAPartYearStayOffPaper) {
    printedLoan();
    keys.type("2.5\r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    EXPECT_EQ(printed(), firstHeaderText + "\r\n\r\n" +
                             scheduleLine(1995, 1, 1, "99939.42", "708.33", "60.58") + "\r\n" +
                             scheduleLine(1995, 2, 2, "99878.41", "707.90", "61.01") + "\r\n" +
                             "\f\r\n");
}

TEST_F(PrintedSchedule, OneYearStopPrintsItsTotalsAndClosesThePage) {
    printedLoan(3);
    keys.type("12\r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    const auto lines = printedLines(printed());
    ASSERT_EQ(lines.size(), 2u + 10 + 3 + 1);
    EXPECT_EQ(lines[11], scheduleLine(1995, 12, 10, "99374.55", "704.36", "64.55"));
    EXPECT_EQ(lines[12], interestTotal("7063.65"));
    EXPECT_EQ(lines[13], principalTotal("625.45"));
    EXPECT_EQ(lines[14], "");
    EXPECT_EQ(lines[15], "\f");
}

// The end pause leaves the printed page open: no totals for the new year and no form feed.
TEST_F(PrintedSchedule, EndPauseLeavesThePageOpen) {
    printedLoan(3);
    keys.type("11\r").type("\r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    const std::string text = printed();
    const std::string lastRow = scheduleLine(1996, 1, 11, "99309.54", "703.90", "65.01") + "\r\n";
    ASSERT_GE(text.size(), lastRow.size());
    EXPECT_EQ(text.substr(text.size() - lastRow.size()), lastRow);
    EXPECT_EQ(text.find('\f'), std::string::npos);
}

// Shown only on the screen the schedule starts from the principal rounded down
// at the half cent; printed, from the payoff balance the heading set to it.
class HalfCentPrincipal : public ScheduleTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HalfCentPrincipal, StartingBalance) {
    const bool print = GetParam();
    standardLoan();
    loan.principal = 1000.125;
    loan.monthlyPayment = 7.69;
    if (print) {
        loan.printChoice = 1;
        loan.payoffBalance = loan.principal;
    }
    keys.type("1\r").type("\r");
    EXPECT_EQ(scheduleStart(console, loan), EntryPoint::EndSelection);
    // The first interest is the starting balance times the rate, unrounded.
    const long double start = print ? 1000.125L : 1000.12L;
    EXPECT_EQ(loan.schedule.interestPart, static_cast<double>(start * 8.5L / 1200.0L));
    EXPECT_NE(loan.schedule.interestPart,
              static_cast<double>((print ? 1000.12L : 1000.125L) * 8.5L / 1200.0L));
    EXPECT_EQ(row(7), scheduleLine(1995, 1, 1, "999.51", "7.08", "0.61"));
    EXPECT_EQ(vp.printer.bytes.empty(), !print);
    EXPECT_EQ(vp.printer.opens, print ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Schedule, HalfCentPrincipal, ::testing::Bool());

// A printer failure while a row is printed abandons the schedule; the row,
// printed first, never reaches the screen.
TEST_F(PrintedSchedule, PrinterFailureInARowAbandonsTheSchedule) {
    printedLoan();
    const long headerBytes = 73 + 2 + 2;
    const long rowBytes = 75 + 2;
    vp.printer.failAtCharacter(PrinterFailureKind::OutOfPaper, headerBytes + 4 * rowBytes + 10);
    keys.type("\r");
    EXPECT_THROW(scheduleStart(console, loan), PrinterFailure);
    EXPECT_EQ(row(10), scheduleLine(1995, 4, 4, "99755.10", "707.04", "61.87"));
    EXPECT_EQ(row(11), "");
    EXPECT_EQ(vp.printer.bytes.size(), static_cast<std::size_t>(headerBytes + 4 * rowBytes + 9));
}

}  // namespace varno::testing
