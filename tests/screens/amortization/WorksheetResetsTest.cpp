#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "loan/LoanArithmetic.h"
#include "screens/amortization/LoanRunTest.h"
#include "screens/amortization/ReportScreens.h"

namespace varno::testing {
namespace {

using WorksheetResets = LoanRunTest;

// A worksheet with every field set, so that any field a screen clears or writes
// shows in the comparison with the expected copy.
LoanWorksheet filledWorksheet() {
    LoanWorksheet w;
    w.firstPaymentDate = "02/01/1996";
    w.principal = 100000;
    w.escrowPerMonth = 150;
    w.annualRatePercent = 8.5;
    w.termYears = 30;
    w.monthlyRate = 0.007;
    w.termMonths = 120;
    w.annuityFactor = 0.9;
    w.monthlyPayment = 1000;
    w.totalCost = 11;
    w.totalInterest = 12;
    w.payoffBalance = 13;
    w.extraPayment = 14;
    w.printChoice = 15;
    w.borrowerName = "NAME";
    w.reportDate = "01-02-1996";
    w.monthsToShowText = "12";
    w.schedule.monthsToShow = 16;
    w.schedule.requestedMonths = 17;
    w.schedule.balance = 18;
    w.schedule.paymentNumber = 19;
    w.schedule.paymentMonth = 20;
    w.schedule.paymentYear = 21;
    w.schedule.monthOfYear = 22;
    w.schedule.interestPart = 23;
    w.schedule.principalPart = 24;
    w.schedule.balanceBeforeLast = 25;
    w.schedule.yearInterest = 26;
    w.schedule.yearPrincipal = 27;
    w.schedule.pageLines = 28;
    w.schedule.stopFlag = 1;
    w.carryBalance = 29;
    w.selection = 30;
    return w;
}

// The nine fields every pass through the date prompt starts from.
void dateEntryResets(LoanWorksheet& w) {
    // The expected copy is whatever keptThroughDateEntry returns, so a change to that function
    // moves the expectation of both dateEntry rows.
    w = keptThroughDateEntry(w);
}

// The totals of the filled worksheet: 1000 a month for 30 years on 100000.
void summaryTotals(LoanWorksheet& w) {
    // 1000 * 30 * 12. The filled termMonths of 120 would give 120000, so this also pins the total
    // to termYears.
    w.totalCost = 360000;
    w.totalInterest = 260000;
}

// The screen of an entry point, run on the session as the screen loop runs it.
std::function<EntryPoint(Session&)> screenOf(EntryPoint entryPoint) {
    // Captured by value, because the returned function is called after this parameter is gone.
    return [entryPoint](Session& session) { return runEntryPoint(session, entryPoint); };
}

struct Case {
    const char* name;
    std::function<EntryPoint(Session&)> screen;
    std::string keys;
    std::function<void(LoanWorksheet&)> before;    // changes to the filled worksheet
    std::function<void(LoanWorksheet&)> expected;  // what the screen changes
    EntryPoint next;
};

// Serves in both roles: no edit before the screen runs, or no change expected from it.
const auto nothing = [](LoanWorksheet&) {};

TEST_F(WorksheetResets, EachScreenChangesItsOwnFieldsAndNoOthers) {
    const Case cases[] = {
        {"termsStart", screenOf(EntryPoint::TermsStart), "", nothing,
         [](LoanWorksheet& w) {
             w.printChoice = 0;
             w.principal = 0;
             w.monthsToShowText.clear();
         },
         EntryPoint::TermsResume},
        {"termsResume", screenOf(EntryPoint::TermsResume), "", nothing, nothing,
         EntryPoint::DateEntry},
        {"dateEntry left with X", screenOf(EntryPoint::DateEntry), "X\r", nothing, dateEntryResets,
         EntryPoint::ColdStart},
        {"dateEntry with a date too long", screenOf(EntryPoint::DateEntry), "01/01/19950\r",
         nothing, dateEntryResets, EntryPoint::DateEntry},
        {"paymentStep", screenOf(EntryPoint::PaymentStep), "", nothing,
         [](LoanWorksheet& w) {
             const LoanPayment payment = monthlyPaymentFor(100000, 8.5, 360);
             w.monthlyRate = payment.monthlyRate;
             w.termMonths = 360;
             w.annuityFactor = payment.annuityFactor;
             w.monthlyPayment = 768.91;
         },
         EntryPoint::SummaryScreen},
        {"summaryScreen on a continued run", screenOf(EntryPoint::SummaryScreen), "", nothing,
         [](LoanWorksheet& w) {
             w.payoffBalance = 29;
             w.termMonths = 360;
             w.schedule.stopFlag = 0;
         },
         EntryPoint::SummaryBody},
        {"summaryScreen on a new run", screenOf(EntryPoint::SummaryScreen), "",
         [](LoanWorksheet& w) { w.carryBalance = 0; }, nothing, EntryPoint::SummaryBody},
        {"summaryBody left with the minus key", screenOf(EntryPoint::SummaryBody), "-", nothing,
         summaryTotals, EntryPoint::MenuStart},
        {"summaryBody on a continued run", screenOf(EntryPoint::SummaryBody), "+5\r2\r", nothing,
         [](LoanWorksheet& w) {
             summaryTotals(w);
             w.payoffBalance = 18;
             w.extraPayment = 5;
             w.monthlyPayment = 1005;
             w.printChoice = 2;
         },
         EntryPoint::ReportStart},
        {"summaryBody with a payoff too large", screenOf(EntryPoint::SummaryBody), "+100001\r",
         [](LoanWorksheet& w) { w.carryBalance = 0; },
         [](LoanWorksheet& w) {
             summaryTotals(w);
             w.payoffBalance = 100001;
         },
         EntryPoint::PayoffTooLarge},
        {"payoffTooLarge", screenOf(EntryPoint::PayoffTooLarge), "k", nothing, nothing,
         EntryPoint::SummaryBody},
        {"reportStart for the screen", screenOf(EntryPoint::ReportStart), "",
         [](LoanWorksheet& w) { w.printChoice = 2; },
         [](LoanWorksheet& w) { w.reportDate = "03-14-1997"; }, EntryPoint::ScheduleStart},
        {"reportStart for the printer", screenOf(EntryPoint::ReportStart), "A. N. OTHER\r\r\r",
         [](LoanWorksheet& w) {
             w.printChoice = 1;
             w.payoffBalance = 0;
         },
         [](LoanWorksheet& w) {
             w.borrowerName = "A. N. OTHER";
             w.payoffBalance = 100000;
             w.reportDate = "03-14-1997";
         },
         EntryPoint::ScheduleStart},
        {"payoffAdvice", screenOf(EntryPoint::PayoffAdvice), "\r", nothing,
         [](LoanWorksheet& w) { w = LoanWorksheet{}; }, EntryPoint::ColdStart},
        {"printerFailureRecovery",
         [](Session& session) { return printerFailureRecovery(session.console); }, "", nothing,
         nothing, EntryPoint::TermsResume},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanWorksheet start = filledWorksheet();
        c.before(start);
        LoanWorksheet expected = start;
        c.expected(expected);
        session.loan = start;
        keys.type(c.keys);

        EXPECT_EQ(c.screen(session), c.next);
        EXPECT_EQ(session.loan, expected);
        EXPECT_TRUE(keys.exhausted());
    }
}

TEST_F(WorksheetResets, OnlyTheAdviceResetsTheComparison) {
    // Values that differ from an empty comparison, so that a reset at any step of the first run
    // would show.
    session.comparison.amountText = "100000";
    session.comparison.paymentIncrease = 215.83;
    const ComparisonWorksheet kept = session.comparison;
    typeStandardRun("0", "0", "1");
    keys.type("TEST BORROWER\r\r\r");
    EXPECT_EQ(runLoanScreens(EntryPoint::TermsStart), EntryPoint::ScheduleStart);
    EXPECT_EQ(session.comparison, kept);

    keys.type("+0\r50\r\r");
    // This run goes on from the payment step to the cold start, and by then the comparison equals
    // a newly made one.
    EXPECT_EQ(runLoanScreens(EntryPoint::PaymentStep), EntryPoint::ColdStart);
    EXPECT_EQ(session.comparison, ComparisonWorksheet{});
}

}  // namespace
}  // namespace varno::testing
