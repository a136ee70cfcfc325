#include "screens/comparison/ComparisonScreen.h"

#include <optional>
#include <string>

#include "console/Console.h"
#include "loan/CentRounding.h"
#include "loan/GuardedSums.h"
#include "loan/PaymentFormula.h"
#include "numbers/NumberParsing.h"

namespace varno {

namespace {

constexpr int toneHz = 1700;
// The short tone before the questions, the longer one under the results.
constexpr int questionToneTicks = 2;
constexpr int resultToneTicks = 3;

// The menu key that asks for a new loan amount; any other key reuses the kept one.
constexpr const char* newAmountKey = "1";

constexpr int underlineRow = 10, underlineColumn = 22, underlineWidth = 38;
// Each prompt is 30 characters wide, so every answer is typed from column 54.
constexpr int promptColumn = 24;
constexpr int amountRow = 12, rateRow = 13, termRow = 14, targetRow = 15;
constexpr const char* amountPrompt = "ENTER CURRENT LOAN AMOUNT    >";
constexpr const char* ratePrompt = "NOW ENTER INTEREST RATE      >";
constexpr const char* termPrompt = "NOW TERM OF LOAN (IN YEARS)  >";
constexpr const char* targetPrompt = "NOW PAYOFF TARGET (IN YEARS) >";

constexpr const char* paymentMask = "########.##";
constexpr int resultColumn = 22;
constexpr int termResultRow = 11, targetResultRow = 12, increaseRow = 14;
constexpr const char* paymentLabel = "    PAYMENT FOR ";
constexpr const char* increaseLabel = "    (ADD TO PMT)  ";
constexpr const char* yearsSuffix = " YEARS";
constexpr int topStarsRow = 10, bottomStarsRow = 15, starsColumn = 20, starsWidth = 45;
constexpr int continueRow = 20, continueColumn = 27;
constexpr const char* continueText = "<< PRESS ANY KEY TO CONTINUE >>";

// Prints a prompt at its row with no line end and reads the answer as typed.
std::string ask(Console& console, int row, const char* prompt) {
    console.moveCursor(row, promptColumn);
    console.printText(prompt, Separator::Semicolon);
    return console.lineEntry();
}

// Asks for a number of years, kept as typed in `text`, and gives its months;
// a zero answer beeps and gives nothing.
std::optional<double> askMonths(Console& console, int row, const char* prompt, std::string& text) {
    text = ask(console, row, prompt);
    const double years = parseNumber(text);
    if (years == 0) {
        console.beep();
        return std::nullopt;
    }
    return monthsForYears(years);
}

// One result row: a payment through the mask, its label, the years as typed.
void printResult(Console& console, int row, double amount, const char* label,
                 const std::string& yearsText) {
    console.moveCursor(row, resultColumn);
    console.printMasked(paymentMask, amount, Separator::Semicolon);
    console.printText(label, Separator::Semicolon);
    console.printText(yearsText, Separator::Semicolon);
    console.printText(yearsSuffix, Separator::Newline);
}

void printStars(Console& console, int row) {
    console.moveCursor(row, starsColumn);
    console.printText(std::string(starsWidth, '*'), Separator::Newline);
}

// The payment for a number of months with the comparison's 0.05-cent addend.
double biasedPayment(const ComparisonWorksheet& worksheet, double months) {
    return comparisonCentBias(
        monthlyPaymentFor(worksheet.loanAmount, worksheet.ratePercent, months).payment);
}

}  // namespace

// Asks for amount, rate, term and payoff target, shows the payment for the
// term, the payment for the target and the difference, and waits for a key.
// A zero answer goes back to the menu with a beep. A menu key other than "1"
// skips the tone and the amount question and uses the amount kept from the
// previous comparison.
EntryPoint comparisonScreen(Console& console, ComparisonWorksheet& worksheet,
                            const std::string& menuKey) {
    const bool askAmount = menuKey == newAmountKey;

    console.moveCursor(underlineRow, underlineColumn);
    console.printText(std::string(underlineWidth, '_'), Separator::Newline);
    if (askAmount) {
        console.tone(toneHz, questionToneTicks);
        worksheet.amountText = ask(console, amountRow, amountPrompt);
    }
    worksheet.loanAmount = parseNumber(worksheet.amountText);
    if (worksheet.loanAmount == 0) {
        console.beep();
        return EntryPoint::MainMenu;
    }
    worksheet.rateText = ask(console, rateRow, ratePrompt);
    worksheet.ratePercent = parseNumber(worksheet.rateText);
    if (worksheet.ratePercent == 0) {
        console.beep();
        return EntryPoint::MainMenu;
    }
    const std::optional<double> fullTermMonths =
        askMonths(console, termRow, termPrompt, worksheet.termText);
    if (!fullTermMonths) {
        return EntryPoint::MainMenu;
    }
    worksheet.fullTermMonths = *fullTermMonths;
    const std::optional<double> targetMonths =
        askMonths(console, targetRow, targetPrompt, worksheet.targetText);
    if (!targetMonths) {
        return EntryPoint::MainMenu;
    }
    worksheet.targetMonths = *targetMonths;

    console.clearScreen();
    worksheet.paymentForTerm = biasedPayment(worksheet, worksheet.fullTermMonths);
    printResult(console, termResultRow, worksheet.paymentForTerm, paymentLabel, worksheet.termText);
    worksheet.paymentForTarget = biasedPayment(worksheet, worksheet.targetMonths);
    printResult(console, targetResultRow, worksheet.paymentForTarget, paymentLabel,
                worksheet.targetText);
    // A difference beyond the range of a double is an "Overflow".
    worksheet.paymentIncrease =
        guardedDifference(worksheet.paymentForTarget, worksheet.paymentForTerm);
    printStars(console, topStarsRow);
    printResult(console, increaseRow, worksheet.paymentIncrease, increaseLabel,
                worksheet.targetText);
    printStars(console, bottomStarsRow);
    console.tone(toneHz, resultToneTicks);

    // The text is drawn again on every pass; the key that ends the wait is used up.
    console.showUntilKey(continueRow, continueColumn, continueText);
    return EntryPoint::ColdStart;
}

}  // namespace varno
