/*
 * Runs a display against a pseudo-terminal and hands back, call by call, the bytes that come out
 * at the master side. Drawing goes through a non-blocking descriptor and the event loop, while a
 * background thread collects the arriving bytes in a buffer guarded by a mutex. An end marker
 * written after each drawing tells the caller where that drawing's bytes stop, so calls must
 * follow one another and not overlap.
 */
#include "linux/display/DisplayOnPty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "linux/display/TerminfoDescription.h"

namespace varno {

namespace {

// Written after each frame: the frame has all arrived once it comes back.
// No frame holds these bytes.
const std::string frameEnd = "\x02varno-frame-end\x03";
constexpr auto arrivalLimit = std::chrono::seconds(10);

}  // namespace

DisplayOnPty::DisplayOnPty(int rows, int columns) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
        throw std::runtime_error("no pseudo-terminal");
    }
    terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Opened anew rather than duplicated, because O_NONBLOCK belongs to the open file description:
    // a dup would make terminal_ non-blocking too.
    output_ = open(ptsname(master_), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (terminal_ < 0 || output_ < 0) {
        throw std::runtime_error("the pseudo-terminal does not open");
    }
    // The bytes go through untouched, as on the program's raw terminal.
    termios modes{};
    tcgetattr(terminal_, &modes);
    cfmakeraw(&modes);
    tcsetattr(terminal_, TCSANOW, &modes);
    setSize(rows, columns);
    // Reading starts before anything is drawn, since a pseudo-terminal holds only a limited amount
    // of unread output.
    reader_ = std::thread([this] { read(); });
    signals_.watchTerminal("", modes, "", modes, output_);
    terminalOutput_.emplace(output_);
    loop_.emplace(signals_, *terminalOutput_, terminal_);
    session_.emplace(*loop_);
    description_ = readLoadedDescription(terminal_);
    first_ = captured([&] { display_.emplace(true, description_, signals_, *session_); });
}

// The display goes first, while what it draws through still exists; the reader is joined before
// master_, which it polls, is closed.
DisplayOnPty::~DisplayOnPty() {
    display_.reset();
    signals_.terminalRestored();
    stop_ = true;
    reader_.join();
    close(output_);
    close(terminal_);
    close(master_);
}

void DisplayOnPty::setSize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(terminal_, TIOCSWINSZ, &size);
}

std::string DisplayOnPty::present(const ScreenImage& image) {
    return captured([&] { display_->present(image); });
}

std::string DisplayOnPty::resize(int rows, int columns) {
    setSize(rows, columns);
    // The terminal was opened with O_NOCTTY, so changing its size does not by itself signal this
    // process.
    raise(SIGWINCH);
    // As a wait of the program's loop takes it.
    signals_.drainWake();
    return captured([&] { display_->followSize(); });
}

template <typename Draw>
std::string DisplayOnPty::captured(const Draw& draw) {
    draw();
    loop_->drain(EventLoop::now() + std::chrono::duration_cast<SteadyTime>(arrivalLimit),
                 arrivalLimit, EventLoop::Waiter::Printer);
    if (loop_->output().pending()) {
        throw std::runtime_error("the frame did not go out");
    }
    // Sent only once the loop has nothing pending, so the marker cannot overtake bytes of the
    // frame.
    [[maybe_unused]] const ssize_t written = write(terminal_, frameEnd.data(), frameEnd.size());
    const auto limit = std::chrono::steady_clock::now() + arrivalLimit;
    while (std::chrono::steady_clock::now() < limit) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            const std::size_t end = received_.find(frameEnd);
            if (end != std::string::npos) {
                // With "abc" before the 17-byte marker, end is 3: "abc" is returned and 20 bytes
                // are erased, leaving the buffer ready for the next call.
                std::string frame = received_.substr(0, end);
                received_.erase(0, end + frameEnd.size());
                return frame;
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    throw std::runtime_error("the frame did not reach the terminal");
}

void DisplayOnPty::read() {
    char buffer[65536];
    while (!stop_) {
        pollfd ready{master_, POLLIN, 0};
        // The 20 ms timeout lets the thread notice stop_ even when no bytes arrive.
        if (poll(&ready, 1, 20) <= 0) {
            continue;
        }
        const ssize_t length = ::read(master_, buffer, sizeof buffer);
        if (length > 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.append(buffer, static_cast<std::size_t>(length));
        }
    }
}

}  // namespace varno
