#pragma once
// The fixture of every test that runs the console: the virtual platform and a
// console on it, with helpers that read the grid as text. ScreenTest adds the
// session and the screen loop for the program's screens.
#include <gtest/gtest.h>

#include <string>

#include "console/Console.h"
#include "support/ScreenText.h"
#include "support/VirtualPlatform.h"

namespace varno::testing {

class ConsoleTest : public ::testing::Test {
  protected:
    ConsoleTest() { vp.speaker.watchScreen(console.screen()); }

    VirtualPlatform vp;
    Console console{vp.platform};
    ScriptedKeyboard& keys = vp.keyboard;

    // Row text with trailing blanks dropped (code page 437 bytes).
    std::string row(int r) const { return trimmedRow(console.screen(), r); }
    // The 80 characters of a row, trailing blanks kept.
    std::string fullRow(int r) const { return console.screen().rowText(r); }
    // Characters of a row from a column (1-based), of a length.
    std::string at(int r, int column, int length) const {
        return console.screen().rowText(r).substr(column - 1, length);
    }
    // Whether a row of the grid, from a column, starts with a text.
    bool rowHasAt(int r, int column, const std::string& text) const {
        return at(r, column, static_cast<int>(text.size())) == text;
    }
    // Rows 1 to 25, each with trailing blanks dropped and ended by a line feed.
    std::string screenText() const {
        std::string all;
        for (int r = 1; r <= screenRows; ++r) {
            all += row(r) + "\n";
        }
        return all;
    }
    int bells() const { return static_cast<int>(vp.speaker.bells.size()); }
    // Everything printed, as text.
    std::string printed() const { return vp.printer.text(); }
};

}  // namespace varno::testing
