#include "console/Console.h"

#include "platform/Failures.h"

namespace varno {

namespace {

constexpr std::string_view hitAnyKeyText = "Hit any key to return to system";

}  // namespace

Console::Console(Platform& platform) : platform_(platform), printer_(platform.printer) {}

void Console::showScreen() {
    platform_.terminal.present(screen_.image());
}

void Console::showLastScreen() {
    platform_.terminal.presentLast(screen_.image());
}

// Both ways the program ends on the user's key: keys typed ahead are dropped so
// that the user sees the message before the program goes.
void Console::returnToSystem(int status, LineAfterKey lineAfterKey) {
    platform_.keyboard.discardTypeAhead();
    screen_.lineEnd();
    for (char c : hitAnyKeyText) {
        screen_.writeChar(static_cast<std::uint8_t>(c));
    }
    // Any key, Ctrl+C too: the break has been taken already.
    while (!nextKey()) {
        awaitKey();
    }
    if (lineAfterKey == LineAfterKey::End) {
        screen_.lineEnd();
    }
    showScreen();
    throw ProgramExit(status);
}

void Console::unhandledFailureReport(std::string_view failureText, std::string_view location) {
    if (screen_.cursorColumn() != 1) {
        screen_.lineEnd();
    }
    std::string message(failureText);
    message += " in ";
    message += location;
    // The line end after the message leaves one empty row above the way out.
    printText(message, Separator::Newline);
    returnToSystem(exitAfterFailureReport, LineAfterKey::End);
}

}  // namespace varno
