/*
 * Turns the schedule options into a checked ScheduleRequest, then derives two things from it: the
 * loan's figures, computed directly with the loan formulas, and the keys that enter the same loan
 * at the program's prompts. Amounts are kept both as text and as number, because typedAnswers
 * sends the text while loanFigures calculates with the number. The two must describe the same
 * loan, so a change to the prompts, their order or the payment steps has to be carried over here.
 */
#include "script/LoanRequest.h"

#include "loan/CentRounding.h"
#include "loan/PaymentFormula.h"
#include "loan/SummaryAmounts.h"
#include "numbers/NumberParsing.h"
#include "script/OptionValues.h"

namespace varno {

namespace {

// A value read by `check` into `into`; the refusal when it is refused.
template <class T, class Check>
std::optional<Refusal> readInto(T& into, const GivenOptions& given, const std::string& name,
                                Check check) {
    // An absent option is no refusal: the target keeps the value it already had, which is how
    // defaults survive.
    const std::string* text = given.value(name);
    if (text == nullptr) {
        return std::nullopt;
    }
    auto read = check(name, *text);
    if (auto* refusal = std::get_if<Refusal>(&read)) {
        return *refusal;
    }
    // The value is taken by position, so one template serves checks with different value types;
    // each check must return its value as the first alternative.
    into = std::get<0>(std::move(read));
    return std::nullopt;
}

// Differs from readInto in storing the option's text beside the parsed number. The target is
// written only once the value has passed its rule.
std::optional<Refusal> readAmount(GivenAmount& into, const GivenOptions& given,
                                  const std::string& name, AmountRule rule) {
    const std::string* text = given.value(name);
    if (text == nullptr) {
        return std::nullopt;
    }
    auto read = amountValue(name, *text, rule);
    if (auto* refusal = std::get_if<Refusal>(&read)) {
        return *refusal;
    }
    into = GivenAmount{*text, std::get<double>(read)};
    return std::nullopt;
}

}  // namespace

const OptionNames& scheduleOptionNames() {
    static const OptionNames names{
        {"first-payment", "principal", "rate", "years", "escrow", "payoff-balance", "extra",
         "months", "name", "format"},
        {"totals"},
    };
    return names;
}

std::variant<ScheduleRequest, Refusal> readScheduleRequest(
    const std::vector<std::string>& arguments) {
    auto options = readOptions(arguments, scheduleOptionNames());
    if (auto* refusal = std::get_if<Refusal>(&options)) {
        return *refusal;
    }
    const GivenOptions& given = std::get<GivenOptions>(options);
    if (given.flags.contains("help")) {
        ScheduleRequest help;
        help.help = true;
        return help;
    }
    // Missing options are reported before any value is checked, so a malformed principal goes
    // unmentioned while the rate is absent.
    for (const char* required : {"first-payment", "principal", "rate", "years"}) {
        if (!given.has(required)) {
            return Refusal{std::string("option '--") + required + "' is required"};
        }
    }
    ScheduleRequest request;
    GivenAmount months;
    // A braced list is evaluated from left to right, and all ten reads run even after one is
    // refused. The loop below then returns the earliest refusal in this order, so only one is
    // reported.
    const std::optional<Refusal> refusals[] = {
        readInto(request.firstPayment, given, "first-payment", paymentDateValue),
        readAmount(request.principal, given, "principal", AmountRule::Positive),
        readAmount(request.ratePercent, given, "rate", AmountRule::Positive),
        readAmount(request.years, given, "years", AmountRule::Positive),
        readAmount(request.escrow, given, "escrow", AmountRule::NotNegative),
        readAmount(request.payoffBalance, given, "payoff-balance", AmountRule::NotNegative),
        readAmount(request.extra, given, "extra", AmountRule::NotNegative),
        readInto(months.value, given, "months", countValue),
        readInto(request.typedName, given, "name", answerTextValue),
        readInto(request.format, given, "format", formatValue),
    };
    for (const auto& refusal : refusals) {
        if (refusal) {
            return *refusal;
        }
    }
    // The months stay unset without the option, which is different from a given number:
    // loanFigures then falls back to the whole term, and typedAnswers sends a bare Enter.
    if (given.has("months")) {
        months.text = *given.value("months");
        request.months = months;
    }
    // The name is kept twice: typedName is what answerTextValue made of it, for the prompt, and
    // this is the option's text unchanged.
    if (given.has("name")) {
        request.name = *given.value("name");
    }
    request.totals = given.flags.contains("totals");
    if (request.totals && request.format != OutputFormat::Csv) {
        return Refusal{
            "option '--totals' goes with '--format csv' (JSON has the totals, and the "
            "report shows them)"};
    }
    // The summary refuses a payoff balance above the principal, and takes
    // additional principal only beside a payoff balance.
    if (request.payoffBalance.value > request.principal.value) {
        return badValue("payoff-balance", request.payoffBalance.text, "larger than the principal");
    }
    // At the summary this combination leads to the payoff advice, which discards all entries and
    // restarts, so the keys that follow would reach the wrong prompts. An extra of 50 with no
    // payoff balance is refused here, while an extra of 0 passes.
    if (request.extra.value != 0 && request.payoffBalance.value == 0) {
        return badValue("extra", request.extra.text,
                        "additional principal needs a present payoff balance (--payoff-balance)");
    }
    return request;
}

// In the order of the payment step, the summary, the additional payment and
// the printed heading.
LoanFigures loanFigures(const ScheduleRequest& request) {
    LoanFigures figures;
    figures.termMonths = monthsForYears(request.years.value);
    const LoanPayment payment =
        monthlyPaymentFor(request.principal.value, request.ratePercent.value, figures.termMonths);
    // Rounding comes before the totals because the payment step also rounds first; totals from the
    // unrounded payment could differ from those on the summary screen.
    figures.payment = roundToCents(payment.payment);
    figures.totalCost = totalCostFor(figures.payment, request.years.value);
    figures.totalInterest = totalInterestFor(figures.totalCost, request.principal.value);
    // The totals above use the payment without the extra amount, as the summary does. Escrow is
    // added last and only to its own figure: the schedule below is given paymentWithExtra, since
    // escrow repays no principal.
    figures.paymentWithExtra = paymentWithExtra(figures.payment, request.extra.value);
    figures.paymentWithEscrow = paymentWithEscrow(figures.paymentWithExtra, request.escrow.value);
    // A printed heading starts the schedule from the principal itself when no
    // payoff balance was given.
    figures.payoffBalance =
        request.payoffBalance.value != 0 ? request.payoffBalance.value : request.principal.value;
    figures.scheduleLoan =
        ScheduleLoan{request.principal.value, figures.payoffBalance,    request.ratePercent.value,
                     figures.termMonths,      figures.paymentWithExtra, true};
    // The date prompt reads the month and the year from their places.
    figures.firstState.paymentMonth = parseNumber(request.firstPayment.substr(0, 2));
    // With 01/15/1995, the two characters at offset 0 give month 1 and the four at offset 6 give
    // year 1995. The day between them is not used.
    figures.firstState.paymentYear = parseNumber(request.firstPayment.substr(6, 4));
    figures.firstState.monthsToShow =
        request.months ? request.months->value : monthsForYears(request.years.value);
    return figures;
}

// Builds the whole session's input as one string, so each prompt must find exactly its own answer;
// one key too many or too few shifts all that follow. The leading menu key takes no Enter. For
// 01/15/1995, 100000, escrow 0, rate 8 and 30 years, the string starts with 2, then 01/15/1995,
// 100000, 0, 8 and 30, each ended by Enter. Escrow stands before the rate because the terms screen
// asks for it there.
std::string typedAnswers(const ScheduleRequest& request, bool endPause) {
    std::string keys = "2";
    // The loan terms, the confirmation, the payoff balance and the additional
    // payment.
    for (const std::string* answer :
         {&request.firstPayment, &request.principal.text, &request.escrow.text,
          &request.ratePercent.text, &request.years.text}) {
        keys += *answer + "\r";
    }
    // The confirmation polls for a single key, so no Enter follows the plus.
    keys += "+";
    keys += request.payoffBalance.text + "\r";
    keys += request.extra.text + "\r";
    // Printed; the borrower, the heading's closing prompt and the printer prompt.
    keys += "1\r";
    keys += request.typedName + "\r";
    keys += "\r\r";
    // The months, the key of the end pause, and the selection that quits.
    keys += (request.months ? request.months->text : std::string()) + "\r";
    // The caller has to know whether the run stops at the end pause: a blank sent without one
    // would land in the selection's answer.
    if (endPause) {
        keys += " ";
    }
    keys += "3\r";
    return keys;
}

}  // namespace varno
