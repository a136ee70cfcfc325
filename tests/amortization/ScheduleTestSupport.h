#pragma once
// A fixture for the schedule's screen tests: the virtual platform with a
// terminal that keeps every screen it was handed and a clock that notes the
// screen that stood while the program paused (the finished year before it is
// cleared), plus the standard loan of the schedule tests.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/NumberRendering.h"
#include "shell/ScreenLoop.h"
#include "shell/Session.h"
#include "support/ScreenText.h"
#include "support/VirtualPlatform.h"

namespace varno::testing {

// The first table header as it stands over the row columns.
inline const std::string firstHeaderText =
    "Year         Month         Pmt.#                Bal.       Int.      Prin";
inline const std::string repeatedHeaderText =
    " Year         Month         Pmt.#               Bal.       Int.      Prin";

// A terminal that keeps the last screen it was shown.
class LastScreenTerminal : public Terminal {
  public:
    void present(const ScreenImage& image) override {
        last = image;
        ++presents;
    }
    ScreenImage last;
    int presents = 0;
};

// The test clock, with a record of every pause and the screen shown during it.
class PauseWatchingClock : public Clock {
  public:
    struct Pause {
        std::chrono::milliseconds length;
        ScreenImage screen;
    };
    PauseWatchingClock(TestClock& clock, LastScreenTerminal& terminal)
        : clock_(clock), terminal_(terminal) {}
    ClockReading now() override { return clock_.now(); }
    SteadyTime steadyNow() override { return clock_.steadyNow(); }
    void sleepFor(std::chrono::milliseconds length) override {
        pauses.push_back({length, terminal_.last});
        clock_.sleepFor(length);
    }
    std::vector<Pause> pauses;

  private:
    TestClock& clock_;
    LastScreenTerminal& terminal_;
};

// Row text with trailing blanks dropped, of a screen kept by the fixture.
inline std::string rowOf(const ScreenImage& image, int r) {
    return imageRow(image, r);
}

class ScheduleTest : public ::testing::Test {
  protected:
    VirtualPlatform vp;
    LastScreenTerminal terminal;
    PauseWatchingClock clock{vp.clock, terminal};
    Platform platform{terminal, vp.keyboard, clock, vp.speaker, vp.printer, vp.locks};
    Console console{platform};
    Session session{console};
    ScriptedKeyboard& keys = vp.keyboard;
    LoanWorksheet& loan = session.loan;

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
        loan.paymentMonth = firstMonth;
        loan.paymentYear = firstYear;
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

    std::optional<int> runFrom(EntryPoint start) { return runUntilScriptEnds(session, start); }

    std::string row(int r) const { return trimmedRow(console.screen(), r); }
    std::string at(int r, int column, int length) const {
        return console.screen().rowText(r).substr(column - 1, length);
    }
    // The screens seen during the pauses of the year totals, one per cleared year.
    std::vector<ScreenImage> yearScreens() const {
        std::vector<ScreenImage> screens;
        for (const auto& pause : clock.pauses) {
            screens.push_back(pause.screen);
        }
        return screens;
    }
    std::string printed() const { return vp.printer.text(); }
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
inline std::string totalLine(const char* label, const char* amount) {
    return std::string(28, ' ') + label + std::string(11 - std::string(amount).size(), ' ') +
           amount;
}
inline std::string interestTotal(const char* amount) {
    return totalLine("   Interest for year ", amount);
}
inline std::string principalTotal(const char* amount) {
    return totalLine("  Principal for year ", amount);
}

}  // namespace varno::testing
