#pragma once
// A fixture for the schedule's screen tests: the screen test with a record of
// the screen that stood while the program paused (the finished year before it
// is cleared), plus the standard loan of the schedule tests.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "numbers/NumberRendering.h"
#include "support/ScreenTest.h"

namespace varno::testing {

// The first table header as it stands over the row columns.
inline const std::string firstHeaderText =
    "Year         Month         Pmt.#                Bal.       Int.      Prin";
inline const std::string repeatedHeaderText =
    " Year         Month         Pmt.#               Bal.       Int.      Prin";

class ScheduleTest : public ScreenTest {
  protected:
    // A pause of the program and the screen shown during it.
    struct Pause {
        std::chrono::milliseconds length;
        ScreenImage screen;
    };

    ScheduleTest() {
        vp.clock.onSleep = [this](std::chrono::milliseconds length) {
            pauses.push_back({length, vp.terminal.last()});
        };
    }

    LoanWorksheet& loan = session.loan;
    std::vector<Pause> pauses;

    // Principal 100000 at 8.5 % for 30 years, payment 768.91, first payment in
    // the given month, as the run leaves the worksheet when the schedule starts
    // (screen only: print answer 2).
    void standardLoan(double firstMonth = 1, double firstYear = 1995) {
        loan.firstPaymentDate = "01/01/1995";
        loan.principal = 100000;
        loan.annualRatePercent = 8.5;
        loan.termYears = 30;
        loan.monthlyRate = 8.5 / 1200;
        loan.termMonths = 360;
        loan.monthlyPayment = 768.91;
        loan.schedule.paymentMonth = firstMonth;
        loan.schedule.paymentYear = firstYear;
        loan.printChoice = 2;
        console.clearScreen();
    }
    // The same loan printed: the printed heading has made the payoff balance the principal.
    void printedLoan(double firstMonth = 1) {
        standardLoan(firstMonth);
        loan.printChoice = 1;
        loan.payoffBalance = loan.principal;
    }
    // An accelerated run of the standard loan: payoff balance 5000 and an
    // additional 231.09 a month, paid off at row 6 (June 1995).
    void acceleratedLoan() {
        standardLoan();
        loan.payoffBalance = 5000;
        loan.extraPayment = 231.09;
        loan.monthlyPayment = 1000;
    }

    // The screens seen during the pauses of the year totals, one per cleared year.
    std::vector<ScreenImage> yearScreens() const {
        std::vector<ScreenImage> screens;
        for (const auto& pause : pauses) {
            screens.push_back(pause.screen);
        }
        return screens;
    }
};

// A schedule row as it stands on the screen and on paper: year, month and
// payment number in print zones, then the three amounts in columns 43 to 75.
inline std::string scheduleLine(int year, int month, int number, const char* balance,
                                const char* interest, const char* principal) {
    auto zone = [](std::string item) {
        item.resize((item.size() / 14 + 1) * 14, ' ');
        return item;
    };
    auto field = [](std::string amount) { return std::string(11 - amount.size(), ' ') + amount; };
    return zone(" " + std::to_string(year) + " ") + zone(" " + std::to_string(month) + " ") +
           zone(" " + std::to_string(number) + " ") + field(balance) + field(interest) +
           field(principal);
}

// An amount as the schedule shows it, without the leading blanks of its field.
inline std::string shownAmount(double amount) {
    std::string text = maskRendering(amount, "########.##");
    return text.substr(text.find_first_not_of(' '));
}

// A year total line: the label in columns 29 to 49 and the amount in 50 to 60.
inline std::string yearTotalText(const char* label, const char* amount) {
    return std::string(28, ' ') + label + std::string(11 - std::string(amount).size(), ' ') +
           amount;
}
inline std::string interestTotal(const char* amount) {
    return yearTotalText("   Interest for year ", amount);
}
inline std::string principalTotal(const char* amount) {
    return yearTotalText("  Principal for year ", amount);
}

}  // namespace varno::testing
