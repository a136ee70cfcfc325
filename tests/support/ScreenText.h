#pragma once
// Reading the screen as text, and running the screens until the script ends:
// shared by every fixture that builds its own platform.
#include <optional>
#include <string>

#include "console/ScreenModel.h"
#include "shell/EntryPoint.h"
#include "shell/ScreenLoop.h"
#include "shell/Session.h"
#include "support/VirtualPlatform.h"

namespace varno::testing {

inline std::string withoutTrailingBlanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A row of the screen model, trailing blanks dropped (code page 437 bytes).
inline std::string trimmedRow(const ScreenModel& screen, int row) {
    return withoutTrailingBlanks(screen.rowText(row));
}

// A row of a presented image, trailing blanks dropped.
inline std::string imageRow(const ScreenImage& image, int row) {
    std::string text;
    for (int column = 1; column <= screenColumns; ++column) {
        text += static_cast<char>(image.at(row, column).code);
    }
    return withoutTrailingBlanks(std::move(text));
}

// Runs the screens from `start` until the program ends (its exit status) or
// waits for a key the script does not have (std::nullopt).
inline std::optional<int> runUntilScriptEnds(Session& session, EntryPoint start) {
    try {
        return runScreenLoop(session, start);
    } catch (const ScriptExhausted&) {
        return std::nullopt;
    }
}

}  // namespace varno::testing
