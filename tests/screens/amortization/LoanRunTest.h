#pragma once
// A fixture for the screens of an amortization run up to the schedule: runs the
// loan screens one entry point after the other and stops at the first entry
// point that belongs to another part of the program.
#include <optional>
#include <string>
#include <vector>

#include "support/PrintedText.h"
#include "support/ScreenTest.h"

namespace varno::testing {

// What a pass through the date prompt leaves of a worksheet, every field
// stated: the insurance and taxes, the total interest, the payoff balance and
// the additional payment, the months to show, the balance, the year's principal,
// the stop flag and the selection start from zero; everything else is as
// `before` held it.
inline LoanWorksheet keptThroughDateEntry(const LoanWorksheet& before) {
    return LoanWorksheet{
        .firstPaymentDate = before.firstPaymentDate,
        .principal = before.principal,
        .escrowPerMonth = 0,
        .annualRatePercent = before.annualRatePercent,
        .termYears = before.termYears,
        .monthlyRate = before.monthlyRate,
        .termMonths = before.termMonths,
        .annuityFactor = before.annuityFactor,
        .monthlyPayment = before.monthlyPayment,
        .totalCost = before.totalCost,
        .totalInterest = 0,
        .payoffBalance = 0,
        .extraPayment = 0,
        .printChoice = before.printChoice,
        .borrowerName = before.borrowerName,
        .reportDate = before.reportDate,
        .monthsToShowText = before.monthsToShowText,
        .schedule =
            ScheduleState{
                .monthsToShow = 0,
                .requestedMonths = before.schedule.requestedMonths,
                .balance = 0,
                .paymentNumber = before.schedule.paymentNumber,
                .paymentMonth = before.schedule.paymentMonth,
                .paymentYear = before.schedule.paymentYear,
                .monthOfYear = before.schedule.monthOfYear,
                .interestPart = before.schedule.interestPart,
                .principalPart = before.schedule.principalPart,
                .balanceBeforeLast = before.schedule.balanceBeforeLast,
                .yearInterest = before.schedule.yearInterest,
                .yearPrincipal = 0,
                .pageLines = before.schedule.pageLines,
                .stopFlag = 0,
            },
        .carryBalance = before.carryBalance,
        .selection = 0,
    };
}

class LoanRunTest : public ScreenTest {
  protected:
    // The entry points run so far, in order.
    std::vector<EntryPoint> trail;

    static bool isLoanScreen(EntryPoint entryPoint) {
        switch (entryPoint) {
            case EntryPoint::TermsStart:
            case EntryPoint::TermsResume:
            case EntryPoint::DateEntry:
            case EntryPoint::PaymentStep:
            case EntryPoint::SummaryScreen:
            case EntryPoint::SummaryBody:
            case EntryPoint::PayoffTooLarge:
            case EntryPoint::PayoffAdvice:
            case EntryPoint::ReportStart:
                return true;
            default:
                return false;
        }
    }

    // Runs the loan screens from `start` and returns the first entry point that is
    // not one of them (or `until`, which is not run), or std::nullopt when a screen
    // waits for a key the script does not have.
    std::optional<EntryPoint> runLoanScreens(EntryPoint start,
                                             std::optional<EntryPoint> until = std::nullopt) {
        EntryPoint next = start;
        try {
            while (isLoanScreen(next) && next != until) {
                trail.push_back(next);
                next = runEntryPoint(session, next);
            }
        } catch (const ScriptExhausted&) {
            return std::nullopt;
        }
        return next;
    }

    // The answers of the loan terms screen, each ended with Enter.
    void typeTerms(const std::string& date, const std::string& principal, const std::string& escrow,
                   const std::string& rate, const std::string& term) {
        keys.type(date + "\r" + principal + "\r" + escrow + "\r" + rate + "\r" + term + "\r");
    }
    // 100000 at 8.5 % for 30 years from 01/01/1995: a payment of 768.91.
    void typeStandardTerms(const std::string& escrow = "0") {
        typeTerms("01/01/1995", "100000", escrow, "8.5", "30");
    }
    // The standard terms, confirmed, with a payoff balance, an additional payment
    // and a print answer.
    void typeStandardRun(const std::string& payoff, const std::string& extra,
                         const std::string& print, const std::string& escrow = "0") {
        typeStandardTerms(escrow);
        keys.type("+" + payoff + "\r" + extra + "\r" + print + "\r");
    }
};

// The zone step at the start of a line: 14 blanks, to column 15.
inline const std::string zoneBlanks(14, ' ');

}  // namespace varno::testing
