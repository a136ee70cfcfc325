#pragma once
// What a schedule command is asked for, checked as the screens check the same
// answers, and the loan's figures worked out as the screens work them out.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "loan/Schedule.h"
#include "script/OptionValues.h"
#include "script/ScriptOptions.h"

namespace varno {

// One value as it was given and as it reads.
struct GivenAmount {
    std::string text;
    double value = 0;
};

struct ScheduleRequest {
    // MM/DD/YYYY.
    std::string firstPayment;
    GivenAmount principal;
    GivenAmount ratePercent;
    GivenAmount years;
    GivenAmount escrow;
    GivenAmount payoffBalance;
    GivenAmount extra;
    // Every month of the term when not given.
    std::optional<GivenAmount> months;
    // The borrower as given (UTF-8) and as typed (code page 437).
    std::string name;
    std::string typedName;
    OutputFormat format = OutputFormat::Text;
    // CSV: the year totals instead of the rows.
    bool totals = false;
    // Only the help is asked for.
    bool help = false;
};

// The options of `varno schedule`.
const OptionNames& scheduleOptionNames();

// The request, or why it is refused.
std::variant<ScheduleRequest, Refusal> readScheduleRequest(
    const std::vector<std::string>& arguments);

// The loan's figures as the summary and the printed heading work them out.
struct LoanFigures {
    double termMonths = 0;
    // The principal-and-interest payment, to cents.
    double payment = 0;
    double totalCost = 0;
    double totalInterest = 0;
    // The payment with the additional principal.
    double paymentWithExtra = 0;
    // The payment with insurance and taxes, as the printed heading shows it.
    double paymentWithEscrow = 0;
    // The balance the printed schedule starts from.
    double payoffBalance = 0;
    ScheduleLoan scheduleLoan;
    // What a schedule of the program's first run starts from.
    ScheduleState firstState;
};

// Raises ArithmeticFailure.
LoanFigures loanFigures(const ScheduleRequest& request);

// The answers the screens are typed, from the menu key to the selection that
// quits, for a run that prints the report. `endPause` when the schedule ends
// waiting for a key.
std::string typedAnswers(const ScheduleRequest& request, bool endPause);

}  // namespace varno
