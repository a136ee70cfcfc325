/*
 * Brings the program to a running 30-year schedule and judges its year screens against rows read
 * from the golden report. The rows are parsed once, on first use, into a table keyed by year, and
 * a run starts only after that table is found to hold every year. The ways to start a run share
 * one path to the months prompt and differ in the answer given there. A captured screen is then
 * matched by the year in its January row, and every row is compared, blank ones included.
 */
#include "e2e/ThirtyYearRun.h"

#include <filesystem>
#include <sstream>

#include "e2e/PrintedRun.h"

namespace varno::e2e {

namespace {

constexpr int firstYear = 1995;
constexpr int lastYear = 2024;
constexpr int monthsPerYear = 12;
// Where a year screen puts its parts.
constexpr int headerRow = 5;
constexpr int januaryRow = 7;
constexpr int interestRow = 20;
constexpr int principalRow = 21;
constexpr int screenRowCount = 25;

std::string trimmed(std::string text) {
    // For a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so everything is
    // erased.
    text.erase(text.find_last_not_of(" \r") + 1);
    return text;
}

// The year of a schedule row (" 1995          1 ..."), or 0 for another line.
int rowYear(const std::string& line) {
    std::istringstream fields(line);
    int year = 0;
    int month = 0;
    if (line.size() < 6 || line[0] != ' ' || !(fields >> year >> month)) {
        return 0;
    }
    // The ranges keep out other lines that begin with two numbers: month 13 or year 2025 gives 0,
    // which the caller's if takes as no row.
    return year >= firstYear && year <= lastYear && month >= 1 && month <= monthsPerYear ? year : 0;
}

std::map<int, YearRows> readGoldenRows() {
    std::map<int, YearRows> years;
    std::istringstream report(fileText(goldenReportPath.string()));
    // The totals are assigned by counting, not by a year read from their lines. The count moves on
    // at each principal line, so a year's interest must come before its principal: the first pair
    // goes to 1995, the next to 1996.
    int totalsYear = firstYear;
    for (std::string line; std::getline(report, line);) {
        line = trimmed(line);
        if (const int year = rowYear(line)) {
            years[year].months.push_back(line);
        } else if (line.find("Interest for year") != std::string::npos) {
            years[totalsYear].interestTotal = line;
        } else if (line.find("Principal for year") != std::string::npos) {
            years[totalsYear++].principalTotal = line;
        }
    }
    return years;
}

}  // namespace

// The leading blank matters, as screen rows are trimmed only at their right end before the
// comparison.
const std::string repeatedScheduleHeader =
    " Year         Month         Pmt.#               Bal.       Int.      Prin";

const std::map<int, YearRows>& thirtyYearRows() {
    static const std::map<int, YearRows> years = readGoldenRows();
    return years;
}

void ThirtyYearRunE2eTest::startToTheMonthsPrompt() {
    start();
    ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    typeKeys("2");
    ASSERT_TRUE(waitForText(17, "Enter FIRST PAYMENT Date of loan"));
    typeKeys("01/01/1995\r100000\r0\r8.5\r30\r");
    ASSERT_TRUE(waitForText(18, " Is all the above correct (+) = YES (-)= NO "));
    // "+" confirms the summary without Enter; then come no payoff balance, no additional payment,
    // and 2 for no printing.
    typeKeys("+0\r0\r2\r");
    ASSERT_TRUE(
        waitForText(4, "How many months to display/print (PRESS ENTER FOR ALL 'X' TO QUIT) ? "));
}

void ThirtyYearRunE2eTest::startRunShowing(const std::string& monthsAnswer) {
    // 2024 - 1995 + 1 = 30 years. A report that was not read properly fails here, not later as a
    // puzzling screen difference.
    ASSERT_EQ(thirtyYearRows().size(), static_cast<std::size_t>(lastYear - firstYear + 1));
    ASSERT_NO_FATAL_FAILURE(startToTheMonthsPrompt());
    typeKeys(monthsAnswer + "\r");
    ASSERT_TRUE(waitForText(5, "Year         Month         Pmt.#"));
}

void ThirtyYearRunE2eTest::startThirtyYearRun() {
    startRunShowing("");
}

void ThirtyYearRunE2eTest::startFirstYearsOfTheRun(int years) {
    // Two years, for example, are answered as "24".
    startRunShowing(std::to_string(monthsPerYear * years));
}

std::string ThirtyYearRunE2eTest::notAYearScreen(const std::vector<std::string>& rows) {
    if (rows.size() != screenRowCount) {
        return std::to_string(rows.size()) + " rows";
    }
    const auto rowText = [&](int r) { return trimmed(rows[r - 1]); };
    const int year = rowYear(rowText(januaryRow));
    const auto found = thirtyYearRows().find(year);
    // A row that is no schedule row gives year 0, which the table does not hold, so both cases end
    // here.
    if (year == firstYear || found == thirtyYearRows().end()) {
        return "row " + std::to_string(januaryRow) + " is no January after 1995's";
    }
    const YearRows& expected = found->second;
    for (int r = 1; r <= screenRowCount; ++r) {
        // Stays empty for rows without a part of their own, so leftover text there counts as a
        // difference.
        std::string wanted;
        if (r == headerRow) {
            wanted = repeatedScheduleHeader;
        } else if (r >= januaryRow && r < januaryRow + monthsPerYear) {
            // Row 7 takes index 0 and row 18 index 11.
            wanted = expected.months[static_cast<std::size_t>(r - januaryRow)];
        } else if (r == interestRow) {
            wanted = expected.interestTotal;
        } else if (r == principalRow) {
            wanted = expected.principalTotal;
        }
        if (rowText(r) != wanted) {
            return "row " + std::to_string(r) + " of " + std::to_string(year) + " shows \"" +
                   rowText(r) + "\", the program has \"" + wanted + "\"";
        }
    }
    return {};
}

}  // namespace varno::e2e
