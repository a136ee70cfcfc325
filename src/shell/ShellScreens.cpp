#include "shell/ShellScreens.h"

#include <chrono>
#include <cstdint>
#include <string>

#include "console/Console.h"

namespace varno {

namespace {

// The program draws green on black.
constexpr int menuForeground = 2;
constexpr int menuBackground = 0;
// Keyboard flag byte: Caps Lock (0x40) and Num Lock (0x20) on, everything else off.
constexpr std::uint8_t locksAtStart = 0x60;
// Keyboard flag byte at the end of an amortization run: every lock off.
constexpr std::uint8_t locksAtQuit = 0x00;
// The tone that greets the menu and a new run.
constexpr int toneHz = 1700;
constexpr int toneTicks = 2;

// The menu's lines and where they stand.
constexpr int titleRow = 2, titleColumn = 27;
constexpr const char* titleText = "VARNO 6.3";
constexpr int creditRow = 3, creditColumn = 31;
// Exactly 21 characters wide.
constexpr const char* creditText = "Loan Planning Program";
constexpr int releaseRow = 4, releaseColumn = 35;
constexpr const char* releaseText = "MARCH 14 1997";
constexpr int topStarsRow = 10, bottomStarsRow = 14, starsColumn = 20, starsWidth = 45;
constexpr int choicesColumn = 24;
constexpr int comparisonChoiceRow = 11, runChoiceRow = 12, quitChoiceRow = 13;
constexpr const char* comparisonChoiceText = "1) TO DO EARLY PAYOFF COMPARISON ";
constexpr const char* runChoiceText = "2) FOR AMORTIZATION";
constexpr const char* quitChoiceText = "3) TO QUIT";
constexpr int footRuleRow = 22, footRuleColumn = 4, footRuleWidth = 74;
constexpr int clockRow = 23, timeColumn = 4, dateColumn = 68;
// The cursor waits behind "3) TO QUIT".
constexpr int menuCursorRow = 13, menuCursorColumn = 38;

constexpr const char* runKey = "2";
constexpr const char* quitKey = "3";

// Moves to a position and prints a text followed by a line end.
void printAt(Console& console, int row, int column, const std::string& text) {
    console.moveCursor(row, column);
    console.printText(text, Separator::Newline);
}

}  // namespace

// Green on black, Caps Lock and Num Lock on, then the menu.
EntryPoint coldStart(Console& console) {
    console.setColours(menuForeground, menuBackground);
    console.setKeyboardFlags(locksAtStart);
    return EntryPoint::MenuStart;
}

// Forgets the report date, then the menu; colours and locks stay as they are.
EntryPoint menuStart(LoanWorksheet& loan) {
    loan.reportDate.clear();
    return EntryPoint::MainMenu;
}

// Draws the menu, keeps the time and date at its foot current while it waits
// for a key, and dispatches on the whole key text.
EntryPoint mainMenu(Console& console, std::string& menuKey) {
    console.clearScreen();
    printAt(console, titleRow, titleColumn, titleText);
    printAt(console, creditRow, creditColumn, creditText);
    printAt(console, releaseRow, releaseColumn, releaseText);
    printAt(console, topStarsRow, starsColumn, std::string(starsWidth, '*'));
    printAt(console, bottomStarsRow, starsColumn, std::string(starsWidth, '*'));
    console.tone(toneHz, toneTicks);
    printAt(console, comparisonChoiceRow, choicesColumn, comparisonChoiceText);
    printAt(console, runChoiceRow, choicesColumn, runChoiceText);
    printAt(console, quitChoiceRow, choicesColumn, quitChoiceText);
    printAt(console, footRuleRow, footRuleColumn, std::string(footRuleWidth, '_'));

    std::string key;
    while (true) {
        // Taken before the clock is drawn, so that a change that falls
        // between the two is never slept through.
        const SteadyTime clockChange = console.nextClockTextChange();
        printAt(console, clockRow, timeColumn, console.timeText());
        printAt(console, clockRow, dateColumn, console.dateText());
        console.moveCursor(menuCursorRow, menuCursorColumn);
        key = console.pollKey();
        if (!key.empty()) {
            break;
        }
        console.awaitKey(clockChange);
    }

    if (key == quitKey) {
        // The lock keys stay as the start set them.
        console.clearScreen();
        return EntryPoint::ProgramEnd;
    }
    if (key == runKey) {
        return EntryPoint::RunStart;
    }
    console.clearScreen();
    menuKey = key;
    return EntryPoint::ComparisonScreen;
}

// A new amortization run: a cleared screen, the tone, and the fields that
// must not carry over from an earlier run set to zero.
EntryPoint runStart(Console& console, LoanWorksheet& loan) {
    console.clearScreen();
    console.tone(toneHz, toneTicks);
    loan.extraPayment = 0;
    loan.printChoice = 0;
    loan.carryBalance = 0;
    loan.termMonths = 0;
    loan.schedule.monthsToShow = 0;
    loan.schedule.balance = 0;
    loan.schedule.monthOfYear = 0;
    loan.schedule.pageLines = 0;
    loan.schedule.stopFlag = 0;
    return EntryPoint::TermsStart;
}

// The end through the amortization run: a cleared screen and every lock off.
EntryPoint quitProgram(Console& console) {
    console.clearScreen();
    console.setKeyboardFlags(locksAtQuit);
    return EntryPoint::ProgramEnd;
}

}  // namespace varno
