// The keyboard on a pipe in place of the terminal. Its pauses last their
// length whatever wakes them, keep the keys typed meanwhile, end at once for a
// Ctrl+C (unless it is to wait its turn) and for a signal that ends the
// program, show the screen again after a size change, and never spin. Keys
// typed ahead outside an entry are held as the PC keyboard buffer held them
// (15, the rest dropped); a Ctrl+C is never dropped and drops the keys before
// it; an entry takes a paste whole.
#include "linux/input/TerminalKeyboard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>

#include <cerrno>
#include <vector>

#include "linux/system/BoundedWrite.h"
#include "linux/system/SystemClock.h"
#include "platform/Failures.h"
#include "support/KeyPrinting.h"

namespace varno {
namespace {

using namespace std::chrono_literals;

constexpr Key breakKey = Key::character(ch::CtrlC);

class SilentSpeaker : public Speaker {
  public:
    void startTone(int, std::chrono::milliseconds) override {}
    void bell() override {}
};

// The processor time the whole process has used.
std::chrono::milliseconds processorTime() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return std::chrono::milliseconds(used.tv_sec * 1000 + used.tv_nsec / 1'000'000);
}

// The pipe that stands in for the terminal's input.
struct TypedBytes {
    TypedBytes() {
        if (pipe(fds) != 0) {
            fds[0] = fds[1] = -1;
        }
    }
    ~TypedBytes() {
        for (int fd : fds) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    TypedBytes(const TypedBytes&) = delete;
    TypedBytes& operator=(const TypedBytes&) = delete;
    int fds[2] = {-1, -1};
};

class TerminalKeyboardPause : public ::testing::Test {
  protected:
    ~TerminalKeyboardPause() override {
        if (later_.joinable()) {
            later_.join();
        }
    }
    void SetUp() override {
        ASSERT_GE(typed_.fds[0], 0);
        SetUpDisplay();
    }

    // Bytes the terminal sends, now.
    void type(const std::string& bytes) {
        ASSERT_EQ(write(typed_.fds[1], bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }
    // Something that happens a while after the pause has begun.
    void after(std::chrono::milliseconds delay, std::function<void()> action) {
        if (later_.joinable()) {
            later_.join();
        }
        later_ = std::thread([delay, action = std::move(action)] {
            std::this_thread::sleep_for(delay);
            action();
        });
    }
    // The terminal goes away.
    void hangUp() {
        close(typed_.fds[1]);
        typed_.fds[1] = -1;
    }
    // A pause of this length; how long it lasted.
    std::chrono::milliseconds pauseFor(std::chrono::milliseconds length,
                                       BreakInPause rule = BreakInPause::EndsPause) {
        const SteadyTime start = clock.steadyNow();
        breakSeen = keyboard.pauseUntil(start + length, rule);
        return clock.steadyNow() - start;
    }

    ProgramSignals signals;
    SystemClock clock;
    KeyDecoder decoder{true};
    SilentSpeaker speaker;
    TypedBytes typed_;
    // No terminal output: nothing waits for one.
    TerminalOutput output{-1};
    EventLoop loop{signals, output, typed_.fds[0]};
    TerminalKeyboard keyboard{decoder, speaker, clock, loop, typed_.fds[0]};
    // How often the screen's waits had the display follow a size change.
    int repaints = 0;
    void SetUpDisplay() {
        loop.setSizeFollower([this] {
            if (signals.takeResize()) {
                ++repaints;
            }
        });
    }
    bool breakSeen = false;

    // Every key that waits now, in order.
    std::vector<Key> pollAll() {
        std::vector<Key> keys;
        while (const std::optional<Key> key = keyboard.poll()) {
            keys.push_back(*key);
        }
        return keys;
    }

  private:
    std::thread later_;
};

TEST_F(TerminalKeyboardPause, LastsItsLength) {
    const auto lasted = pauseFor(120ms);
    EXPECT_GE(lasted, 120ms);
    EXPECT_LT(lasted, 1000ms);
    EXPECT_FALSE(breakSeen);
}

TEST_F(TerminalKeyboardPause, KeysTypedMeanwhileAreKeptAndThePauseGoesOnWithoutSpinning) {
    after(30ms, [this] { type("ab"); });
    const auto usedBefore = processorTime();
    const auto lasted = pauseFor(300ms);
    const auto used = processorTime() - usedBefore;
    EXPECT_GE(lasted, 300ms);
    EXPECT_FALSE(breakSeen);
    EXPECT_LT(used, 100ms) << "the pause spun with a key waiting";
    EXPECT_EQ(keyboard.poll(), Key::character('a'));
    EXPECT_EQ(keyboard.poll(), Key::character('b'));
    EXPECT_EQ(keyboard.poll(), std::nullopt);
}

TEST_F(TerminalKeyboardPause, CtrlCEndsItAtOnceAndComesBeforeTheKeysTypedAheadOfIt) {
    after(50ms, [this] { type("x\x03y"); });
    const auto lasted = pauseFor(5000ms);
    EXPECT_TRUE(breakSeen);
    EXPECT_LT(lasted, 2000ms);
    EXPECT_EQ(keyboard.poll(), breakKey);
    EXPECT_EQ(keyboard.poll(), Key::character('y'));
    EXPECT_EQ(keyboard.poll(), std::nullopt);
}

TEST_F(TerminalKeyboardPause, CtrlCTypedBeforeEndsItWithoutASleep) {
    type("\x03");
    EXPECT_LT(pauseFor(5000ms), 1000ms);
    EXPECT_TRUE(breakSeen);
}

// A tone's wait: the Ctrl+C typed behind a flood lets the tone play out and
// is the first key the poll after it meets.
TEST_F(TerminalKeyboardPause, CtrlCThatWaitsItsTurnLetsThePauseLastAndComesFirst) {
    after(30ms, [this] { type(std::string(1000, 'x') + "\x03"); });
    const auto lasted = pauseFor(150ms, BreakInPause::WaitsItsTurn);
    EXPECT_GE(lasted, 150ms);
    EXPECT_TRUE(breakSeen);
    EXPECT_EQ(keyboard.poll(), breakKey);
    EXPECT_EQ(keyboard.poll(), std::nullopt);
}

TEST_F(TerminalKeyboardPause, TerminationSignalEndsItWithItsExitStatus) {
    after(50ms, [] { kill(getpid(), SIGTERM); });
    const SteadyTime start = clock.steadyNow();
    int status = 0;
    try {
        keyboard.pauseUntil(start + 5000ms, BreakInPause::EndsPause);
    } catch (const ProgramExit& exit) {
        status = exit.status();
    }
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_LT(clock.steadyNow() - start, 2000ms);
}

TEST_F(TerminalKeyboardPause, SizeChangeIsShownAndThePauseGoesOn) {
    signals.watchTerminal("", termios{}, "", termios{});
    signals.terminalRestored();
    after(50ms, [] { kill(getpid(), SIGWINCH); });
    const auto lasted = pauseFor(300ms);
    EXPECT_GE(lasted, 300ms);
    EXPECT_EQ(repaints, 1);
}

TEST_F(TerminalKeyboardPause, TerminalThatGoesAwayEndsTheProgramAsAHangup) {
    after(50ms, [this] { hangUp(); });
    int status = 0;
    try {
        pauseFor(5000ms);
    } catch (const ProgramExit& exit) {
        status = exit.status();
    }
    EXPECT_EQ(status, 128 + SIGHUP);
}

// ---- Keys typed ahead ----

using TerminalKeyboardTypeAhead = TerminalKeyboardPause;

std::vector<Key> characters(std::string_view text) {
    std::vector<Key> keys;
    for (char c : text) {
        keys.push_back(Key::character(c));
    }
    return keys;
}

// The digits 0-9 over and over: a paste whose keys tell where they stood.
std::string paste(std::size_t length) {
    std::string text;
    for (std::size_t k = 0; k < length; ++k) {
        text += static_cast<char>('0' + k % 10);
    }
    return text;
}

TEST_F(TerminalKeyboardTypeAhead, OutsideAnEntryTheFirstFifteenKeysAreHeldAndTheRestDropped) {
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"typed before a poll", [] {}},
        {"typed during a pause", [this] { pauseFor(20ms); }},
        {"typed during a tone's wait", [this] { pauseFor(20ms, BreakInPause::WaitsItsTurn); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(paste(1000));
        c.meanwhile();
        EXPECT_EQ(pollAll(), characters(paste(typeAheadLimit)));
        // Room again once they are taken. Keys typed just after the
        // keyboard found its input empty are taken at its next wait.
        type("ab");
        EXPECT_TRUE(keyboard.waitForKey(clock.steadyNow() + 1000ms));
        EXPECT_EQ(pollAll(), characters("ab"));
    }
}

TEST_F(TerminalKeyboardTypeAhead, ACtrlCBehindAFloodIsKeptAndTheKeysBeforeItGo) {
    for (const std::size_t flood : {std::size_t{1000}, std::size_t{10000}}) {
        SCOPED_TRACE(flood);
        after(20ms, [this, flood] { type(paste(flood) + "\x03" + "yz"); });
        const auto lasted = pauseFor(5000ms);
        EXPECT_TRUE(breakSeen);
        EXPECT_LT(lasted, 500ms);
        EXPECT_EQ(pollAll(),
                  (std::vector<Key>{breakKey, Key::character('y'), Key::character('z')}));
    }
}

TEST_F(TerminalKeyboardTypeAhead, AnEntryTakesAPasteWhole) {
    keyboard.setReader(KeyReader::Entry);
    const std::string text = paste(300) + "\x03" + paste(40);
    type(text);
    EXPECT_EQ(pollAll(), characters(text));
}

// What an entry had no room for stays typed ahead when it ends: held, as
// any keys typed ahead, by the buffer's rule.
TEST_F(TerminalKeyboardTypeAhead, WhatFollowsAnEntryIsHeldByTheBufferRule) {
    keyboard.setReader(KeyReader::Entry);
    type("12\r" + paste(100));
    EXPECT_EQ(keyboard.poll(), Key::character('1'));
    EXPECT_EQ(keyboard.poll(), Key::character('2'));
    EXPECT_EQ(keyboard.poll(), Key::character('\r'));
    keyboard.setReader(KeyReader::Program);
    EXPECT_EQ(pollAll(), characters(paste(typeAheadLimit)));
}

TEST_F(TerminalKeyboardTypeAhead, ACtrlCAnEntryLeftBehindComesFirstOnceTheEntryIsOver) {
    keyboard.setReader(KeyReader::Entry);
    type(
        "5\rab\x03"
        "c");
    EXPECT_EQ(keyboard.poll(), Key::character('5'));
    EXPECT_EQ(keyboard.poll(), Key::character('\r'));
    keyboard.setReader(KeyReader::Program);
    EXPECT_EQ(pollAll(), (std::vector<Key>{breakKey, Key::character('c')}));
}

// A printer's wait reads the keys too, and a Ctrl+C behind a flood cuts it
// short; the break is still the first key the program then takes.
TEST_F(TerminalKeyboardTypeAhead, APrinterWaitFindsACtrlCWhereverItWaits) {
    const LoopWait wait = loop.breakableWait();
    EXPECT_FALSE(wait.sleep(-1, 0, 10ms));
    type(paste(2000));
    EXPECT_FALSE(wait.sleep(-1, 0, 10ms));
    type("\x03");
    EXPECT_THROW(wait.sleep(-1, 0, 1000ms), BreakTyped);
    EXPECT_EQ(keyboard.poll(), breakKey);
}

// Where the break cannot be shown, a Ctrl+C ends the program at once as the
// break (130): behind the too-small notice, and on a terminal that has taken
// nothing for a while. Other keys wait behind the notice.
TEST_F(TerminalKeyboardTypeAhead, CtrlCWhereTheBreakCannotShowEndsTheProgram) {
    loop.setScreenShows(false);
    type("ab");
    EXPECT_FALSE(keyboard.waitForKey(clock.steadyNow() + 50ms));
    EXPECT_EQ(keyboard.poll(), std::nullopt);
    type("\x03");
    int status = 0;
    try {
        keyboard.waitForKey(clock.steadyNow() + 1000ms);
    } catch (const ProgramExit& exit) {
        status = exit.status();
    }
    EXPECT_EQ(status, exitAfterBreak);
    loop.setScreenShows(true);
}

// ---- A printer write that waits, and the Ctrl+C ----

// A pipe that takes nothing more: a printer that keeps a character waiting.
class BlockedPrinter {
  public:
    BlockedPrinter() {
        if (pipe(fds_.fds) != 0) {
            return;
        }
        fcntl(fds_.fds[1], F_SETFL, O_NONBLOCK);
        const std::string block(4096, 'p');
        while (write(fds_.fds[1], block.data(), block.size()) > 0) {
        }
        full_ = errno == EAGAIN;
    }
    bool full() const { return full_; }
    int fd() const { return fds_.fds[1]; }

  private:
    TypedBytes fds_;
    bool full_ = false;
};

using BreakInAPrinterWrite = TerminalKeyboardPause;

TEST_F(BreakInAPrinterWrite, CtrlCTypedBehindAFloodCutsTheWaitShort) {
    BlockedPrinter printer;
    ASSERT_TRUE(printer.full());
    after(100ms, [this] { type(paste(10000) + "\x03"); });
    const LoopWait waits = loop.breakableWait();
    const auto start = clock.steadyNow();
    EXPECT_THROW(writeWithin(printer.fd(), "line\r\n", 5000ms, waits), BreakTyped);
    const auto lasted = clock.steadyNow() - start;
    EXPECT_GE(lasted, 100ms);
    EXPECT_LT(lasted, 500ms);
    EXPECT_EQ(pollAll(), std::vector<Key>{breakKey});
}

TEST_F(BreakInAPrinterWrite, OtherKeysLetTheWaitRunOutAndAreKept) {
    BlockedPrinter printer;
    ASSERT_TRUE(printer.full());
    after(30ms, [this] { type("ab"); });
    const LoopWait waits = loop.breakableWait();
    const auto start = clock.steadyNow();
    EXPECT_EQ(writeWithin(printer.fd(), "line\r\n", 200ms, waits), EAGAIN);
    EXPECT_GE(clock.steadyNow() - start, 200ms);
    EXPECT_EQ(pollAll(), characters("ab"));
}

}  // namespace
}  // namespace varno
