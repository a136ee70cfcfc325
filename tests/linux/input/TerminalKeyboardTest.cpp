// The keyboard's pauses on a pipe in place of the terminal: they last their
// length whatever wakes them, keep the keys typed meanwhile, end at once for a
// Ctrl+C (unless it is to wait its turn) and for a signal that ends the
// program, show the screen again after a size change, and never spin.
#include "linux/input/TerminalKeyboard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>

#include "linux/system/SystemClock.h"
#include "platform/Failures.h"

namespace varno {
namespace {

using namespace std::chrono_literals;

// A display that shows the screen again whenever a size change was noted.
class CountingDisplay : public ResizableDisplay {
  public:
    explicit CountingDisplay(const ProgramSignals& signals) : signals_(signals) {}
    void followSize() override {
        if (signals_.takeResize()) {
            ++repaints;
        }
    }
    bool showsScreen() const override { return true; }
    int repaints = 0;

  private:
    const ProgramSignals& signals_;
};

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
    void SetUp() override { ASSERT_GE(typed_.fds[0], 0); }

    // Bytes the terminal sends, now.
    void type(const std::string& bytes) {
        ASSERT_EQ(write(typed_.fds[1], bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }
    // Something that happens a while after the pause has begun.
    void after(std::chrono::milliseconds delay, std::function<void()> action) {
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
    CountingDisplay display{signals};
    SilentSpeaker speaker;
    TypedBytes typed_;
    TerminalKeyboard keyboard{decoder, display, speaker, clock, signals, typed_.fds[0]};
    bool breakSeen = false;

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
    EXPECT_EQ(keyboard.poll(), "a");
    EXPECT_EQ(keyboard.poll(), "b");
    EXPECT_EQ(keyboard.poll(), "");
}

TEST_F(TerminalKeyboardPause, CtrlCEndsItAtOnceAndStaysAmongTheKeys) {
    after(50ms, [this] { type("x\x03"); });
    const auto lasted = pauseFor(5000ms);
    EXPECT_TRUE(breakSeen);
    EXPECT_LT(lasted, 2000ms);
    EXPECT_EQ(keyboard.poll(), "x");
    EXPECT_EQ(keyboard.poll(), "\x03");
    EXPECT_EQ(keyboard.poll(), "");
}

TEST_F(TerminalKeyboardPause, CtrlCTypedBeforeEndsItWithoutASleep) {
    type("\x03");
    EXPECT_LT(pauseFor(5000ms), 1000ms);
    EXPECT_TRUE(breakSeen);
}

TEST_F(TerminalKeyboardPause, CtrlCThatWaitsItsTurnLetsThePauseLast) {
    type("\x03");
    const auto lasted = pauseFor(150ms, BreakInPause::WaitsItsTurn);
    EXPECT_GE(lasted, 150ms);
    EXPECT_TRUE(breakSeen);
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
    EXPECT_EQ(display.repaints, 1);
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

}  // namespace
}  // namespace varno
