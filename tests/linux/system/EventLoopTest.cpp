// The program's one wait: a printer's wait never has the display follow a
// size change (it writes no frame) but sends what waits for the terminal;
// the screen's waits follow the size; a wait at the program's end is cut
// short only by a signal that comes after it began.
#include "linux/system/EventLoop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/Failures.h"

namespace varno {
namespace {

using namespace std::chrono_literals;

class EventLoopTest : public ::testing::Test {
  protected:
    EventLoopTest() {
        if (pipe2(terminal_, O_CLOEXEC | O_NONBLOCK) != 0) {
            terminal_[0] = terminal_[1] = -1;
        }
        output_.emplace(terminal_[1]);
        loop_.emplace(signals_, *output_, -1);
        loop_->setSizeFollower([this] {
            if (signals_.takeResize()) {
                ++follows_;
            }
        });
        // SIGWINCH is caught once the terminal is watched.
        signals_.watchTerminal("", termios{}, "", termios{}, terminal_[1]);
        signals_.terminalRestored();
    }
    ~EventLoopTest() override {
        loop_.reset();
        for (int fd : terminal_) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    std::string taken() {
        std::string text;
        char buffer[4096];
        for (ssize_t got; (got = read(terminal_[0], buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }

    ProgramSignals signals_;
    int terminal_[2] = {-1, -1};
    std::optional<TerminalOutput> output_;
    std::optional<EventLoop> loop_;
    int follows_ = 0;
};

TEST_F(EventLoopTest, APrinterWaitLeavesASizeChangeToTheScreensWait) {
    raise(SIGWINCH);
    EXPECT_FALSE(loop_->breakableWait().sleep(-1, 0, 20ms));
    EXPECT_EQ(follows_, 0);
    loop_->pass(EventLoop::now(), EventLoop::Waiter::Screen);
    EXPECT_EQ(follows_, 1);
}

TEST_F(EventLoopTest, APrinterWaitSendsWhatWaitsForTheTerminal) {
    // More than the pipe takes at once.
    const std::string frame(100000, 'f');
    output_->sendFrame(frame);
    ASSERT_TRUE(output_->pending());
    std::string shown;
    const LoopWait wait = loop_->breakableWait();
    for (int round = 0; round < 100 && output_->pending(); ++round) {
        shown += taken();
        wait.sleep(-1, 0, 5ms);
    }
    shown += taken();
    EXPECT_EQ(shown, frame);
}

TEST_F(EventLoopTest, NamedDescriptorsEndTheWaitWhenReady) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    const LoopWait wait = loop_->breakableWait();
    EXPECT_FALSE(wait.sleep(fds[0], POLLIN, 20ms));
    ASSERT_EQ(write(fds[1], "x", 1), 1);
    EXPECT_TRUE(wait.sleep(fds[0], POLLIN, 1000ms));
    // Of several, the one that is ready says so.
    int other[2];
    ASSERT_EQ(pipe2(other, O_CLOEXEC), 0);
    char byte = 0;
    ASSERT_EQ(read(fds[0], &byte, 1), 1);
    ASSERT_EQ(write(other[1], "y", 1), 1);
    pollfd both[] = {{fds[0], POLLIN, 0}, {other[0], POLLIN, 0}};
    EXPECT_EQ(wait.sleep(both, 1000ms), 1u);
    EXPECT_EQ(both[0].revents, 0);
    EXPECT_NE(both[1].revents & POLLIN, 0);
    for (int fd : {fds[0], fds[1], other[0], other[1]}) {
        close(fd);
    }
}

TEST_F(EventLoopTest, AWaitAtTheEndIsCutShortOnlyByALaterSignal) {
    raise(SIGTERM);
    // While the program runs, any signal that asked it to end ends a wait.
    EXPECT_THROW(loop_->breakableWait().sleep(-1, 0, 1000ms), ProgramExit);
    // At its end, the signal it is ending by does not.
    const LoopWait atTheEnd = loop_->endingWait();
    EXPECT_FALSE(atTheEnd.sleep(-1, 0, 20ms));
    std::thread later([] {
        std::this_thread::sleep_for(30ms);
        kill(getpid(), SIGHUP);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(atTheEnd.sleep(-1, 0, 5000ms), ProgramExit);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2000ms);
    later.join();
}

}  // namespace
}  // namespace varno
