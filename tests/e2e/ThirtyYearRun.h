#pragma once
// A fixture for scenarios during a running schedule: the 30-year run of
// 100000 at 8.5 % from 01/01/1995, every month on the screen, and the year
// screens it must show, taken from the golden printed report (its rows and
// year totals are laid out as on the screen).
#include <map>
#include <string>
#include <vector>

#include "e2e/VarnoE2eTest.h"

namespace varno::e2e {

// The rows and totals of one year of the run, as the screen shows them.
struct YearRows {
    // Index 0 for January; a year shows all twelve.
    std::vector<std::string> months;
    std::string interestTotal;
    std::string principalTotal;
};

// Every year of the run, 1995 to 2024, read from the golden report.
const std::map<int, YearRows>& thirtyYearRows();

// The table header of every year after the first, on row 5.
extern const std::string repeatedScheduleHeader;

class ThirtyYearRunE2eTest : public VarnoE2eTest {
  protected:
    // From the start of the program to the first year on the screen: the
    // loan terms, the summary confirmed, no payoff balance, no additional
    // payment, no printing, and Enter for every month.
    void startThirtyYearRun();
    // The same, with only the first `years` years' months to show: the run
    // ends after them with the end pause.
    void startFirstYearsOfTheRun(int years);
    // The months prompt, where the run waits for its answer.
    void startToTheMonthsPrompt();

    // Why the screen is not a whole year screen of the run after the first
    // (its repeated header, its twelve rows in their places, its totals,
    // nothing else); empty when it is one.
    static std::string notAYearScreen(const std::vector<std::string>& rows);

  private:
    // To the months prompt, the answer, then the first year on the screen.
    void startRunShowing(const std::string& monthsAnswer);
};

}  // namespace varno::e2e
