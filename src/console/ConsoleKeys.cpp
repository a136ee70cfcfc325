/*
 * Draws a text and alternates polling and waiting until a poll yields a key; the screen is shown
 * before each wait.
 */
#include "console/Console.h"

namespace varno {

std::string Console::pollKey() {
    return platform_.keyboard.poll();
}

void Console::awaitKey(std::optional<SteadyTime> deadline) {
    showScreen();
    platform_.keyboard.waitForKey(deadline);
}

std::string Console::showUntilKey(int row, int column, std::string_view text) {
    for (;;) {
        // Printing moves the cursor, so each pass returns it first.
        moveCursor(row, column);
        printText(text, Separator::Semicolon);
        std::string key = pollKey();
        if (!key.empty()) {
            return key;
        }
        awaitKey();
    }
}

}  // namespace varno
