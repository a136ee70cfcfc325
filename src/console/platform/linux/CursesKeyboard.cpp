/*
 * Turns terminal input into a queue of key texts and sleeps while none can be taken. Both poll and
 * waitForKey begin with service, which reads input through the decoder into the queue, then
 * expires a stale sequence and checks for termination. waitForKey repeats this after each wake, so
 * a wake itself never counts as a key. It leaves the key queued for a later poll to remove.
 */
#include "console/platform/linux/CursesKeyboard.h"

#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include "console/Failures.h"
#include "console/platform/linux/CursesSession.h"

namespace varno {

namespace {

// A terminal that keeps saying it has input and gives none has gone away.
constexpr int silentWakesOfAHangup = 3;
constexpr int signalExitBase = 128;

}  // namespace

CursesKeyboard::CursesKeyboard(KeyDecoder& decoder, CursesTerminal& terminal, Speaker& speaker,
                               Clock& clock, const ProgramSignals& signals)
    : decoder_(decoder), terminal_(terminal), speaker_(speaker), clock_(clock), signals_(signals) {}

std::string CursesKeyboard::poll() {
    service();
    if (!keyReady()) {
        return {};
    }
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

bool CursesKeyboard::waitForKey(std::optional<SteadyTime> deadline) {
    while (true) {
        service();
        if (keyReady()) {
            return true;
        }
        const SteadyTime now = clock_.steadyNow();
        if (deadline && now >= *deadline) {
            return false;
        }
        int timeout = deadline ? static_cast<int>((*deadline - now).count()) : -1;
        // An unfinished sequence shortens the sleep so that it expires on time: begun 10 ms ago
        // with the deadline 100 ms off, the sleep is 15 ms. The minimum of 1 matters because
        // poll(2) takes a negative timeout as endless.
        if (decoder_.pending()) {
            const int rest = static_cast<int>(
                std::max<SteadyTime::rep>(1, (lastInputAt_ + escapeDelay - now).count()));
            timeout = timeout < 0 ? rest : std::min(timeout, rest);
        }
        switch (sleepUntilInput(timeout)) {
            case Wake::Hangup:
                throw ProgramExit(signalExitBase + SIGHUP);
            case Wake::Input:
            case Wake::Timeout:
            case Wake::Signal:
                break;
        }
    }
}

// Reading first lets a queued size change still reach the terminal; the decoder reset drops a
// half-received sequence.
void CursesKeyboard::discardTypeAhead() {
    readAvailable();
    flushinp();
    decoder_.reset();
    keys_.clear();
}

void CursesKeyboard::service() {
    if (readAvailable() > 0) {
        silentWakes_ = 0;
    }
    // Must follow the read, so that bytes already waiting can complete a sequence before it is
    // judged stale.
    expireStaleSequence();
    signals_.checkTermination();
}

int CursesKeyboard::readAvailable() {
    int inputs = 0;
    int input;
    while ((input = getch()) != ERR) {
        ++inputs;
        if (input == KEY_RESIZE) {
            terminal_.resized();
            continue;
        }
        // A size change skips this, so it does not prolong a pending sequence.
        lastInputAt_ = clock_.steadyNow();
        take(decoder_.feed(input));
    }
    return inputs;
}

void CursesKeyboard::expireStaleSequence() {
    if (decoder_.pending() && clock_.steadyNow() - lastInputAt_ >= escapeDelay) {
        take(decoder_.expire());
    }
}

void CursesKeyboard::take(const std::vector<DecodedKey>& decoded) {
    for (const DecodedKey& key : decoded) {
        if (key.refused) {
            speaker_.bell();
        } else {
            keys_.push_back(key.text);
        }
    }
}

bool CursesKeyboard::keyReady() const {
    return !keys_.empty() && terminal_.showsScreen();
}

CursesKeyboard::Wake CursesKeyboard::sleepUntilInput(int timeoutMilliseconds) {
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {signals_.wakeFd(), POLLIN, 0}};
    const int ready = ::poll(watched, 2, timeoutMilliseconds);
    if (ready <= 0) {
        return ready == 0 ? Wake::Timeout : Wake::Signal;
    }
    // Terminal input that is ready too stays unread here; the next service pass takes it.
    if (watched[1].revents != 0) {
        signals_.drainWake();
        return Wake::Signal;
    }
    if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        return Wake::Hangup;
    }
    // Input that yields nothing, again and again, is a terminal at its end.
    if (readAvailable() > 0) {
        silentWakes_ = 0;
    } else if (++silentWakes_ >= silentWakesOfAHangup) {
        return Wake::Hangup;
    }
    return Wake::Input;
}

}  // namespace varno
