#include "shell/ScreenLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/Failures.h"
#include "support/ScreenTest.h"

namespace varno::testing {

namespace {

using std::chrono::milliseconds;

const std::string recoveryMessage = placed(20, "PRINTER ERROR .... RETURN TO START");
const std::string termsBanner = placed(15, "   V A R N O");

}  // namespace

using ScreenLoop = ScreenTest;
using ScreenLoopRecorded = RecordedScreenTest;

// The shell's entry points, run once each through the loop's dispatch.
struct Dispatch {
    const char* name;
    EntryPoint entry;
    const char* keys;
    EntryPoint next;
};

// The case in a failure message and in the test's name.
void PrintTo(const Dispatch& c, std::ostream* out) {
    *out << c.name;
}

class ScreenLoopDispatch : public ScreenTest, public ::testing::WithParamInterface<Dispatch> {};

TEST_P(ScreenLoopDispatch, RunsTheHandlerOfTheEntryPoint) {
    const Dispatch& c = GetParam();
    session.menuKey = "x";
    keys.type(c.keys);

    EXPECT_EQ(runEntryPoint(session, c.entry), c.next);
    EXPECT_TRUE(keys.exhausted());
}

INSTANTIATE_TEST_SUITE_P(
    Shell, ScreenLoopDispatch,
    ::testing::Values(Dispatch{"ColdStart", EntryPoint::ColdStart, "", EntryPoint::MenuStart},
                      Dispatch{"MenuStart", EntryPoint::MenuStart, "", EntryPoint::MainMenu},
                      Dispatch{"MainMenu", EntryPoint::MainMenu, "2", EntryPoint::RunStart},
                      Dispatch{"RunStart", EntryPoint::RunStart, "", EntryPoint::TermsStart},
                      Dispatch{"QuitProgram", EntryPoint::QuitProgram, "", EntryPoint::ProgramEnd},
                      // A key other than "1" with no amount kept: back to the menu.
                      Dispatch{"ComparisonScreen", EntryPoint::ComparisonScreen, "",
                               EntryPoint::MainMenu}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenLoop, ProgramEndHasNoScreen) {
    EXPECT_THROW(runEntryPoint(session, EntryPoint::ProgramEnd), InternalError);
}

TEST_F(ScreenLoop, WholeProgramStartsColdAndEndsOnThree) {
    keys.type("3");

    std::vector<std::string> failureNotes;
    EXPECT_EQ(runProgram(vp.platform, failureNotes), exitNormal);
    EXPECT_TRUE(failureNotes.empty());

    EXPECT_EQ(vp.locks.written, std::vector<std::uint8_t>{0x60});
    EXPECT_EQ(vp.speaker.tones.size(), 1u);
    EXPECT_TRUE(keys.exhausted());
}

// A run-time failure of any kind, raised in the very first screen of the
// program, is caught by the recovery, which shows its message and goes on at
// the loan terms.
struct FailureCase {
    const char* name;
    std::function<void()> raise;
};

// The case in a failure message and in the test's name.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class ScreenLoopRecovery : public RecordedScreenTest,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ScreenLoopRecovery, RuntimeFailureGoesToTheRecovery) {
    bool raised = false;
    vp.speaker.onTone = [&] {
        if (!raised) {
            raised = true;
            GetParam().raise();
        }
    };

    EXPECT_EQ(runFrom(EntryPoint::ColdStart), std::nullopt);

    EXPECT_TRUE(raised);
    EXPECT_NE(vp.terminal.frameShowing(11, recoveryMessage), nullptr);
    EXPECT_EQ(row(2), termsBanner);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ScreenLoopRecovery,
    ::testing::Values(
        FailureCase{"Arithmetic", [] { throw ArithmeticFailure("Division by zero"); }},
        FailureCase{
            "Printer",
            [] {
                throw PrinterFailure({PrinterFailureKind::DeviceUnavailable, "switched off"});
            }}),
    [](const auto& info) { return std::string(info.param.name); });

// A run-time failure is shown only as the recovery's message; the note for
// standard error says what failed: for an arithmetic failure the screen it
// happened in and the failure, for a printer failure the reason the printer
// gave with it.
struct FailureNoteCase {
    const char* name;
    const char* keys;
    std::vector<std::string> notes;
};

// The case in a failure message and in the test's name.
void PrintTo(const FailureNoteCase& c, std::ostream* out) {
    *out << c.name;
}

class ScreenLoopFailureNotes : public RecordedScreenTest,
                               public ::testing::WithParamInterface<FailureNoteCase> {};

TEST_P(ScreenLoopFailureNotes, FailuresAreNotedInOrder) {
    vp.printer.switchOff();
    keys.type(GetParam().keys);

    EXPECT_EQ(runFrom(EntryPoint::ColdStart), std::nullopt);

    // The recovery has brought the loan terms back.
    EXPECT_EQ(row(2), termsBanner);
    EXPECT_EQ(session.failureNotes, GetParam().notes);
}

INSTANTIATE_TEST_SUITE_P(Failures, ScreenLoopFailureNotes,
                         ::testing::Values(
                             // The payment of 1e308 at 1e300 % is beyond the double range.
                             FailureNoteCase{"Payment",
                                             "2"
                                             "01/01/1995\r1e308\r0\r1e300\r30\r",
                                             {"arithmetic failure in paymentStep: Overflow"}},
                             // A term whose months are beyond the double range, in the comparison;
                             // then a rate of -1200 in the loan terms, after the recovery.
                             FailureNoteCase{
                                 "TermAndRate",
                                 "1"
                                 "100000\r8.5\r1e400\r"
                                 "01/01/1995\r100000\r0\r-1200\r30\r",
                                 {"arithmetic failure in comparisonScreen: Overflow",
                                  "arithmetic failure in paymentStep: Division by zero"}},
                             // A printed run with the printer switched off.
                             FailureNoteCase{"Printer",
                                             "2"
                                             "01/01/1995\r100000\r0\r8.5\r30\r+0\r0\r1\rNAME\r",
                                             {"recorded: Device unavailable"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenLoop, ProgramHandsTheNotesOnWhenItEndsByAnException) {
    // The failure, the recovery, then the date prompt waits for a key the script
    // does not have.
    keys.type("2").type("01/01/1995\r1e308\r0\r1e300\r30\r");
    std::vector<std::string> failureNotes;

    EXPECT_THROW(runProgram(vp.platform, failureNotes), ScriptExhausted);

    EXPECT_EQ(failureNotes,
              std::vector<std::string>{"arithmetic failure in paymentStep: Overflow"});
}

TEST_F(ScreenLoopRecorded, ProgramExitPassesTheRecoveryBy) {
    vp.speaker.onTone = [] { throw ProgramExit(42); };

    EXPECT_EQ(runFrom(EntryPoint::ColdStart), 42);

    EXPECT_EQ(vp.terminal.frameShowing(11, recoveryMessage), nullptr);
    EXPECT_EQ(row(11), "");
}

TEST_F(ScreenLoopRecorded, InternalErrorPassesTheRecoveryBy) {
    vp.speaker.onTone = [] { throw InternalError("a fault in the program"); };

    EXPECT_THROW(runScreenLoop(session, EntryPoint::ColdStart), InternalError);

    EXPECT_EQ(vp.terminal.frameShowing(11, recoveryMessage), nullptr);
}

TEST_F(ScreenLoop, TheBreakEndsTheScreenLoopWith130) {
    // Whatever screen the entry is in, the break ends the program through the loop.
    keys.type("2\x03").wait(milliseconds(60000)).type(" ");
    const std::optional<int> status = runFrom(EntryPoint::ColdStart);
    ASSERT_TRUE(status.has_value()) << screenText();
    EXPECT_EQ(*status, exitAfterBreak);
    EXPECT_NE(screenText().find("*Break*"), std::string::npos);
}

TEST_F(ScreenLoopRecorded, BreakInAnEntryEndsTheProgramWithoutTheRecovery) {
    keys.type("1").type("12\x03").wait(milliseconds(1000)).type("x");

    EXPECT_EQ(runFrom(EntryPoint::ColdStart), exitAfterBreak);

    EXPECT_EQ(vp.terminal.frameShowing(11, recoveryMessage), nullptr);
    EXPECT_EQ(row(12), placed(24, "ENTER CURRENT LOAN AMOUNT    >12*Break*"));
    EXPECT_EQ(row(13), "Hit any key to return to system");
    // The break leaves the lock keys as the start set them.
    EXPECT_EQ(vp.locks.written, std::vector<std::uint8_t>{0x60});
    EXPECT_TRUE(keys.exhausted());
}

}  // namespace varno::testing
