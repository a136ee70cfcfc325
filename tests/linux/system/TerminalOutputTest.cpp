// The terminal's output on a pipe that holds little: what the terminal does
// not take waits, a frame begun is always finished before anything else, a
// newer frame replaces one that has not begun, bells rung meanwhile sound
// once, and the end's bytes go out in order behind what waited.
#include "linux/system/TerminalOutput.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace varno {
namespace {

using namespace std::chrono_literals;

// A terminal that reads only when told: a pipe of one page.
class SlowTerminal {
  public:
    SlowTerminal() {
        if (pipe2(fds_, O_CLOEXEC) == 0) {
            fcntl(fds_[1], F_SETPIPE_SZ, 4096);
            fcntl(fds_[1], F_SETFL, O_NONBLOCK);
            fcntl(fds_[0], F_SETFL, O_NONBLOCK);
        }
    }
    ~SlowTerminal() {
        for (int fd : fds_) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    SlowTerminal(const SlowTerminal&) = delete;
    SlowTerminal& operator=(const SlowTerminal&) = delete;

    int fd() const { return fds_[1]; }
    // Everything the pipe holds now.
    std::string read() {
        std::string text;
        char buffer[4096];
        for (ssize_t got; (got = ::read(fds_[0], buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }
    // Reads until the output has nothing waiting.
    std::string readAll(TerminalOutput& output) {
        std::string text;
        for (int rounds = 0; rounds < 1000; ++rounds) {
            text += read();
            if (output.writeSome()) {
                return text + read();
            }
        }
        ADD_FAILURE() << "the output never emptied";
        return text;
    }

  private:
    int fds_[2] = {-1, -1};
};

// A frame of its own letter, longer than the pipe holds.
std::string frame(char letter, std::size_t length = 10000) {
    return "\x1b[H" + std::string(length, letter);
}

TEST(TerminalOutputTest, AFrameBegunGoesOutWholeAndANewerOneReplacesTheOneNotBegun) {
    SlowTerminal terminal;
    TerminalOutput output(terminal.fd());
    output.sendFrame(frame('a'));
    EXPECT_TRUE(output.pending());
    // The begun frame cannot be dropped.
    EXPECT_FALSE(output.dropWaitingFrame());
    output.sendFrame(frame('b'));
    // The display replaces the waiting frame: told so, it draws the whole screen.
    EXPECT_TRUE(output.dropWaitingFrame());
    output.sendFrame(frame('c'));
    EXPECT_EQ(terminal.readAll(output), frame('a') + frame('c'));
    EXPECT_FALSE(output.pending());
}

// The modes the program sets are never dropped with a frame.
TEST(TerminalOutputTest, ControlsGoOutWhateverFramesAreDropped) {
    SlowTerminal terminal;
    TerminalOutput output(terminal.fd());
    output.sendFrame(frame('a'));
    output.sendFrame(frame('b'));
    output.sendControls("<modes>");
    EXPECT_TRUE(output.dropWaitingFrame());
    output.sendFrame(frame('c'));
    EXPECT_EQ(terminal.readAll(output), frame('a') + "<modes>" + frame('c'));
}

TEST(TerminalOutputTest, BellsRungBeforeTheTerminalTakesOneSoundOnce) {
    SlowTerminal terminal;
    TerminalOutput output(terminal.fd());
    for (int ring = 0; ring < 1000; ++ring) {
        output.ringBell("\a");
    }
    output.sendFrame(frame('a', 10));
    EXPECT_EQ(terminal.readAll(output), "\a" + frame('a', 10));
    // Rung again once it went out: heard again.
    output.ringBell("\a");
    EXPECT_EQ(terminal.readAll(output), "\a");
}

TEST(TerminalOutputTest, StalledOnlyWhileBytesWaitAndTheTerminalTakesNone) {
    SlowTerminal terminal;
    TerminalOutput output(terminal.fd());
    EXPECT_FALSE(output.stalled(0ms));
    output.sendFrame(frame('a'));
    EXPECT_FALSE(output.stalled(50ms));
    std::this_thread::sleep_for(60ms);
    EXPECT_TRUE(output.stalled(50ms));
    terminal.read();
    output.writeSome();
    EXPECT_FALSE(output.stalled(50ms));
}

TEST(TerminalOutputTest, TheLastBytesFollowWhatWaitedAndTheRestIsLost) {
    SlowTerminal terminal;
    TerminalOutput output(terminal.fd());
    output.sendFrame(frame('a', 100));
    output.sendLast("<reset>");
    EXPECT_EQ(terminal.read(), frame('a', 100) + "<reset>");
    // A terminal that takes nothing more: the end does not wait for it.
    output.sendFrame(frame('b'));
    const auto start = std::chrono::steady_clock::now();
    output.sendLast("<reset>");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
    EXPECT_FALSE(output.pending());
}

}  // namespace
}  // namespace varno
