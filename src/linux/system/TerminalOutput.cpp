#include "linux/system/TerminalOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace varno {

namespace {

// Writes from the front of `bytes` what the descriptor takes now; returns
// whether anything was taken. A failure other than "would block" loses the
// bytes: the terminal has gone, and the input's hangup ends the program.
bool writeFront(int fd, std::string& bytes) {
    bool took = false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.erase(0, static_cast<std::size_t>(written));
            took = true;
            continue;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        bytes.clear();
        break;
    }
    return took;
}

}  // namespace

bool TerminalOutput::dropWaitingFrame() {
    if (waiting_.empty()) {
        return false;
    }
    waiting_.clear();
    return true;
}

void TerminalOutput::sendFrame(std::string frame) {
    if (frame.empty()) {
        return;
    }
    if (!pending()) {
        lastProgress_ = std::chrono::steady_clock::now();
    }
    if (waiting_.empty()) {
        waiting_ = std::move(frame);
    } else {
        waiting_ += frame;
    }
    writeSome();
}

void TerminalOutput::sendControls(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    if (!pending()) {
        lastProgress_ = std::chrono::steady_clock::now();
    }
    begun_.append(bytes);
    writeSome();
}

void TerminalOutput::ringBell(std::string_view bell) {
    if (bellDue_) {
        return;
    }
    if (!pending()) {
        lastProgress_ = std::chrono::steady_clock::now();
    }
    bell_ = bell;
    bellDue_ = true;
}

bool TerminalOutput::writeSome() {
    bool took = writeFront(fd_, begun_);
    if (begun_.empty() && bellDue_) {
        begun_ = bell_;
        bellDue_ = false;
        took = writeFront(fd_, begun_) || took;
    }
    if (begun_.empty()) {
        if (!waiting_.empty()) {
            // The waiting frame begins: what the terminal does not take now
            // is the rest of a frame begun.
            begun_ = std::exchange(waiting_, {});
            took = writeFront(fd_, begun_) || took;
        }
    }
    if (took) {
        lastProgress_ = std::chrono::steady_clock::now();
    }
    return !pending();
}

bool TerminalOutput::stalled(std::chrono::milliseconds quiet) const {
    return pending() && std::chrono::steady_clock::now() - lastProgress_ >= quiet;
}

void TerminalOutput::sendLast(std::string_view bytes) {
    if (bellDue_) {
        begun_ += bell_;
        bellDue_ = false;
    }
    // What waits goes before the last bytes, in the order sent: one write.
    begun_ += std::exchange(waiting_, {});
    begun_.append(bytes);
    writeFront(fd_, begun_);
    begun_.clear();
}

PrivateOutput openPrivateOutput(int fd) {
    PrivateOutput output;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const int own = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (own >= 0 && isatty(own) != 0) {
        output.fd = own;
        return output;
    }
    if (own >= 0) {
        ::close(own);
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) {
        fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        output.sharedFlags = true;
    }
    output.fd = fd;
    return output;
}

void closePrivateOutput(const PrivateOutput& output, int fd) {
    if (output.sharedFlags) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0) {
            fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        }
    } else if (output.fd >= 0 && output.fd != fd) {
        ::close(output.fd);
    }
}

}  // namespace varno
