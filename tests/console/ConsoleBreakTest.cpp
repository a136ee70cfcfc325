// Ctrl+C outside an entry: a pause ends at once with the break, whatever keys
// wait before the Ctrl+C; a poll takes it as the break in its turn; a tone
// wait lets it wait its turn; a printer write that waits gives way to it. "*Break*" stands where
// the cursor stood, the way out at the start of the next row, and any key then ends the program.
#include <gtest/gtest.h>

#include "platform/Failures.h"
#include "platform/KeyCodes.h"
#include "support/ConsoleTest.h"

namespace varno::testing {
namespace {

using namespace std::chrono_literals;

class ConsoleBreak : public ConsoleTest {
  protected:
    // Runs the step; the exit status it ends the program with, or -1 when it
    // returns.
    template <typename Step>
    int statusOf(Step step) {
        try {
            step();
        } catch (const ProgramExit& exit) {
            return exit.status();
        }
        return -1;
    }
    int pauseStatus(std::chrono::milliseconds length) {
        return statusOf([&] { console.pause(length); });
    }
};

TEST_F(ConsoleBreak, CtrlCDuringAPauseEndsItWithTheBreakAtTheCursor) {
    console.printText("Principal for year", Separator::Semicolon);
    keys.wait(300ms).type("a\x03").wait(1000ms).type("q");

    EXPECT_EQ(pauseStatus(700ms), exitAfterBreak);
    EXPECT_EQ(row(1), "Principal for year*Break*");
    EXPECT_EQ(row(2), "Hit any key to return to system");
    // The pause ended at the Ctrl+C; the "a" before it was dropped, and the
    // key typed later ended the program.
    EXPECT_EQ(vp.clock.slept(), 300ms);
    EXPECT_EQ(vp.clock.steadyNow(), 1300ms);
    EXPECT_TRUE(keys.exhausted());
    EXPECT_EQ(vp.terminal.last().at(2, 1).code, 'H');
}

TEST_F(ConsoleBreak, CtrlCTypedAheadBehindOtherKeysEndsAPauseBeforeItSleeps) {
    keys.type("12\x03").wait(10ms).type("q");
    EXPECT_EQ(pauseStatus(700ms), exitAfterBreak);
    EXPECT_EQ(row(1), "*Break*");
    EXPECT_EQ(vp.clock.slept(), 0ms);
}

TEST_F(ConsoleBreak, OtherKeysTypedDuringAPauseWaitForTheNextPoll) {
    keys.wait(100ms).type("ab");
    EXPECT_EQ(pauseStatus(700ms), -1);
    EXPECT_EQ(vp.clock.slept(), 700ms);
    EXPECT_EQ(console.pollKey(), "a");
    EXPECT_EQ(console.pollKey(), "b");
}

// The Ctrl+C that answers "Hit any key" is that key, not a second break.
TEST_F(ConsoleBreak, CtrlCAfterTheBreakIsTheKeyThatEndsTheProgram) {
    keys.wait(100ms).type("\x03").wait(100ms).type("\x03");
    EXPECT_EQ(pauseStatus(700ms), exitAfterBreak);
    EXPECT_TRUE(keys.exhausted());
    EXPECT_EQ(screenText().find("*Break*"), screenText().rfind("*Break*"));
}

TEST_F(ConsoleBreak, CtrlCAtAPollIsTheBreakAfterTheKeysBeforeIt) {
    console.moveCursor(13, 24);
    console.printText("3) TO QUIT", Separator::Semicolon);
    console.moveCursor(13, 38);
    keys.type("x\x03").wait(10ms).type("q");

    EXPECT_EQ(console.pollKey(), "x");
    EXPECT_EQ(statusOf([&] { console.pollKey(); }), exitAfterBreak);
    EXPECT_EQ(row(13), placed(24, "3) TO QUIT    *Break*"));
    EXPECT_EQ(row(14), "Hit any key to return to system");
    EXPECT_TRUE(keys.exhausted());
}

// A tone wait is followed by an entry or a poll that takes the keys in their
// order: the Ctrl+C typed during it waits there for its turn.
TEST_F(ConsoleBreak, CtrlCDuringAToneWaitWaitsItsTurn) {
    console.tone(1700, 2);
    keys.wait(50ms).type("y\x03").wait(500ms).type("q");
    console.tone(1700, 2);
    ASSERT_EQ(vp.speaker.tones.size(), 2u);
    EXPECT_EQ(vp.speaker.tones[1].startedAt, 110ms);
    EXPECT_EQ(console.pollKey(), "y");
    EXPECT_EQ(statusOf([&] { console.pollKey(); }), exitAfterBreak);
}

// In an entry a bell waits for the tone; keys typed meanwhile, the Ctrl+C
// among them, are still taken in their order.
TEST_F(ConsoleBreak, CtrlCBehindABellInAnEntryBreaksAfterTheKeysBeforeIt) {
    console.tone(1700, 2);
    keys.type("1").key(extendedKey(scan::Up)).type("2\x03").wait(500ms).type("q");
    EXPECT_EQ(statusOf([&] { console.lineEntry(); }), exitAfterBreak);
    EXPECT_EQ(row(1), "12*Break*");
    ASSERT_EQ(vp.speaker.bells.size(), 1u);
    EXPECT_EQ(vp.speaker.bells[0], 110ms);
}

// A printer that keeps a character waiting gives way to a Ctrl+C: the break,
// not a printer failure, with the characters before it printed.
TEST_F(ConsoleBreak, CtrlCInAPrinterWriteThatWaitsIsTheBreak) {
    console.printText("Printing", Separator::Semicolon);
    vp.printer.breakAtCharacter(3);
    keys.wait(100ms).type("q");
    EXPECT_EQ(statusOf([&] { console.printText(Channel::Printer, "abcdef", Separator::Newline); }),
              exitAfterBreak);
    EXPECT_EQ(printed(), "ab");
    EXPECT_EQ(row(1), "Printing*Break*");
    EXPECT_EQ(row(2), "Hit any key to return to system");
    EXPECT_TRUE(keys.exhausted());
}

}  // namespace
}  // namespace varno::testing
