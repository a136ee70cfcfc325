#include "linux/system/SignalWait.h"

#include <poll.h>

#include <algorithm>
#include <climits>

#include "platform/Failures.h"
#include "platform/Keyboard.h"

namespace varno {

bool SignalWait::sleep(int fd, short events, std::chrono::milliseconds wait) const {
    check();
    pollfd watched[2] = {{signals_.wakeFd(), POLLIN, 0}, {fd, events, 0}};
    const int timeout = static_cast<int>(std::clamp<long long>(wait.count(), 0, INT_MAX));
    const int ready = ::poll(watched, fd >= 0 ? 2 : 1, timeout);
    if (ready > 0 && watched[0].revents != 0) {
        // The keyboard and the clock look at the flags themselves, so that
        // emptying the pipe here loses nothing for them.
        signals_.drainWake();
        check();
    }
    // A wait below the keyboard sleeps in slices of a few milliseconds at
    // most (notReadyRetryInterval), so a Ctrl+C is found soon after it came.
    if (breakCheck_ && breakCheck_()) {
        throw BreakTyped{};
    }
    return ready > 0 && fd >= 0 && watched[1].revents != 0;
}

void SignalWait::check() const {
    if (signals_.terminationCount() != countBefore_) {
        throw ProgramExit(exitStatusForSignal(signals_.terminationSignal()));
    }
}

}  // namespace varno
