/*
 * Waiting here is a series of passes, each a single poll(2) over fixed slots for the signals, the
 * input and the output, followed by the caller's own descriptors. LoopWait::sleep repeats passes
 * until a named descriptor is ready or its deadline is reached; drain repeats them to empty the
 * output. Requests to end and a typed Ctrl+C leave a sleep as exceptions, so its callers must be
 * ready to unwind.
 */
#include "linux/system/EventLoop.h"

#include <algorithm>
#include <cerrno>
#include <climits>

#include "linux/system/SystemClock.h"
#include "platform/Failures.h"
#include "platform/Keyboard.h"

namespace varno {

namespace {

// The poll(2) timeout to a moment: -1 without one, 0 for a moment that has
// passed, else the milliseconds rounded up, so that a wait never wakes just
// before its moment and spins on it.
int timeoutUntil(std::optional<SteadyTime> deadline) {
    if (!deadline) {
        return -1;
    }
    const auto left =
        std::chrono::steady_clock::time_point(*deadline) - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
        return 0;
    }
    // 2.3 ms left becomes 3. The count is capped because poll(2) takes an int; a sleep cut short
    // by the cap is simply followed by another pass.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return static_cast<int>(std::min<long long>(milliseconds, INT_MAX));
}

}  // namespace

SteadyTime EventLoop::now() {
    return steadyClockNow();
}

void EventLoop::endIfAsked(Waiter waiter, int endingsBefore) const {
    if (waiter == Waiter::Ending) {
        // The first signal stays pending for good, so testing for it would end each wait at the
        // end of a program that a signal is already ending. A count that has moved, say from 1 to
        // 2, shows a new one; the exit status is still that of the first.
        if (signals_.terminationCount() != endingsBefore) {
            throw ProgramExit(exitStatusForSignal(signals_.terminationSignal()));
        }
        return;
    }
    signals_.checkTermination();
}

EventLoop::Woken EventLoop::pass(std::optional<SteadyTime> deadline, Waiter waiter,
                                 std::span<pollfd> named, int endingsBefore) {
    // Needed before the sleep: a signal already drained from the queue no longer makes its
    // descriptor readable, so poll(2) would not wake for it.
    endIfAsked(waiter, endingsBefore);
    if (named.size() > mostNamed) {
        throw InternalError("a wait names more descriptors than the loop watches");
    }
    enum Slot { Wake, Input, Output, Named };
    const bool readsInput = waiter != Waiter::Ending && reader_ != nullptr && reader_->takesInput();
    // poll(2) skips a negative descriptor and leaves its revents 0, so an unused slot keeps its
    // place and the indexes hold.
    pollfd watched[Named + mostNamed] = {
        {signals_.wakeFd(), POLLIN, 0},
        {readsInput ? input_ : -1, POLLIN, 0},
        {output_.pending() ? output_.fd() : -1, POLLOUT, 0},
    };
    for (std::size_t k = 0; k < named.size(); ++k) {
        watched[Named + k] = {named[k].fd, named[k].events, 0};
    }
    const int ready =
        ::poll(watched, static_cast<nfds_t>(Named + named.size()), timeoutUntil(deadline));
    Woken woken;
    if (ready < 0) {
        // A signal's handler ran (a continue queues a size change too): what
        // it left is seen at the next pass.
        endIfAsked(waiter, endingsBefore);
        return woken;
    }
    if (watched[Wake].revents != 0) {
        // Whoever waits for a signal looks at its flag, never at the queue.
        signals_.drainWake();
        endIfAsked(waiter, endingsBefore);
    }
    // Any event counts, since poll(2) also reports POLLERR and POLLHUP, which were not asked for.
    if (watched[Output].revents != 0) {
        output_.writeSome();
    }
    for (std::size_t k = 0; k < named.size(); ++k) {
        named[k].revents = watched[Named + k].revents;
        woken.named = woken.named || (named[k].fd >= 0 && named[k].revents != 0);
    }
    if (watched[Input].revents != 0) {
        woken.input = true;
        reader_->inputReady(watched[Input].revents);
    }
    if (waiter == Waiter::Screen && followSize_) {
        followSize_();
    }
    return woken;
}

void EventLoop::drain(SteadyTime deadline, std::chrono::milliseconds quiet, Waiter waiter) {
    const int endingsBefore = signals_.terminationCount();
    while (!output_.writeSome() && !output_.stalled(quiet)) {
        const SteadyTime moment = now();
        if (moment >= deadline) {
            return;
        }
        // The terminal's silence ends the wait too.
        const SteadyTime wakeAt = std::min(deadline, moment + quiet);
        try {
            // A Screen waiter passes as a Printer, which keeps the size follower from being called
            // while the output drains.
            pass(wakeAt, waiter == Waiter::Screen ? Waiter::Printer : waiter, {}, endingsBefore);
        } catch (const ProgramExit&) {
            // At the program's end a further signal only gives up the remaining output; the caller
            // carries on.
            if (waiter != Waiter::Ending) {
                throw;
            }
            return;
        }
    }
}

LoopWait EventLoop::breakableWait() {
    return LoopWait(*this, Waiter::Printer, 0);
}

LoopWait EventLoop::endingWait() {
    // The count is taken when the wait is made, not at each sleep, so a signal between two sleeps
    // still ends the next one.
    return LoopWait(*this, Waiter::Ending, signals_.terminationCount());
}

bool LoopWait::sleep(int fd, short events, std::chrono::milliseconds wait) const {
    pollfd descriptor{fd, events, 0};
    return sleep(std::span<pollfd>(&descriptor, 1), wait) > 0;
}

std::size_t LoopWait::sleep(std::span<pollfd> descriptors, std::chrono::milliseconds wait) const {
    // A negative wait becomes zero, which still makes one pass and so looks at the descriptors
    // once.
    const SteadyTime deadline = EventLoop::now() + std::max(wait, std::chrono::milliseconds(0));
    const auto breakTyped = [this] {
        return waiter_ == EventLoop::Waiter::Printer && loop_.reader_ != nullptr &&
               loop_.reader_->breakWaiting();
    };
    // A Ctrl+C read by an earlier pass has left the terminal's input and would not wake poll(2).
    if (breakTyped()) {
        throw BreakTyped{};
    }
    for (;;) {
        const EventLoop::Woken woken = loop_.pass(deadline, waiter_, descriptors, endingsBefore_);
        // Looked at before the descriptors, so a Ctrl+C wins when both come in the same pass.
        if (breakTyped()) {
            throw BreakTyped{};
        }
        if (woken.named) {
            return static_cast<std::size_t>(
                std::count_if(descriptors.begin(), descriptors.end(),
                              [](const pollfd& d) { return d.fd >= 0 && d.revents != 0; }));
        }
        // A pass may have woken for a key, the output or a signal; the sleep then goes on towards
        // the same deadline.
        if (EventLoop::now() >= deadline) {
            return 0;
        }
    }
}

void LoopWait::check() const {
    loop_.endIfAsked(waiter_, endingsBefore_);
}

}  // namespace varno
