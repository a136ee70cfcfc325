#pragma once
// A fixture for screen tests: the virtual platform, a console on it and the
// session a screen works on, with helpers that read the grid as text.
#include <gtest/gtest.h>

#include <string>

#include "console/Console.h"
#include "shell/ScreenLoop.h"
#include "shell/Session.h"
#include "support/ScreenText.h"
#include "support/VirtualPlatform.h"

namespace varno::testing {

class ScreenTest : public ::testing::Test {
  protected:
    VirtualPlatform vp;
    Console console{vp.platform};
    Session session{console};
    ScriptedKeyboard& keys = vp.keyboard;

    // Runs the screens from `start` until the program ends (its exit status)
    // or waits for a key the script does not have (std::nullopt).
    std::optional<int> runFrom(EntryPoint start) { return runUntilScriptEnds(session, start); }

    // Row text with trailing blanks dropped (code page 437 bytes).
    std::string row(int r) const { return trimmedRow(console.screen(), r); }
    // The 80 characters of a row, trailing blanks kept.
    std::string fullRow(int r) const { return console.screen().rowText(r); }
    // Characters of a row from a column (1-based), of a length.
    std::string at(int r, int column, int length) const {
        return console.screen().rowText(r).substr(column - 1, length);
    }
    std::string screenText() const {
        std::string all;
        for (int r = 1; r <= 25; ++r) {
            all += row(r) + "\n";
        }
        return all;
    }
    int bells() const { return static_cast<int>(vp.speaker.bells.size()); }
};

}  // namespace varno::testing
