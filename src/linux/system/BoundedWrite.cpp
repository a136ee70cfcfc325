/*
 * Both functions hold the unsent bytes in a view and shrink it by what each write(2) takes, until
 * it is empty. The first leaves the waiting to the descriptor; the second sleeps through the
 * caller's LoopWait between refusals, so signals and the terminal are served meanwhile.
 */
#include "linux/system/BoundedWrite.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace varno {

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written == 0) {
            return EIO;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

int writeWithin(int fd, std::string_view bytes, std::chrono::milliseconds wait,
                const LoopWait& signals) {
    const auto end = std::chrono::steady_clock::now() + wait;
    bool saidReady = false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            saidReady = false;
            continue;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            return errno;
        }
        // A write that took 0 bytes comes here too and counts as a refusal, where writeAll gives
        // up. The time is looked at only after a refusal, so even a zero wait tries once.
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) {
            return EAGAIN;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - now);
        // With 3.4 ms left the cast gives 3 and the pause is 4, so the last sleep doesn't end
        // short of the deadline.
        const auto pause = std::min(left + std::chrono::milliseconds(1), notReadyRetryInterval);
        if (saidReady) {
            // Ready by poll(2) and still refusing: a device that cannot say
            // when it is ready. Never spin on it.
            signals.sleep(-1, 0, pause);
            saidReady = false;
            continue;
        }
        saidReady = signals.sleep(fd, POLLOUT, pause);
    }
    return 0;
}

}  // namespace varno
