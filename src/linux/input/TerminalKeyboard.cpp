#include "linux/input/TerminalKeyboard.h"

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>

#include "platform/Failures.h"

namespace varno {

namespace {

// A terminal that keeps saying it has input and gives none has gone away.
constexpr int silentWakesOfAHangup = 3;
// As many bytes as one read takes: a few pasted lines.
constexpr std::size_t readSize = 256;
// How long after a sleep that found no input the input counts as still
// empty: the checks of the same pass of a wait need no poll of their own
// (a key typed meanwhile ends the next sleep at once).
constexpr SteadyTime stillEmptyFor{2};

// The poll(2) timeout from now to a moment, at least 1 ms so that a wait
// never spins on a moment less than a millisecond away.
int timeoutUntil(SteadyTime now, SteadyTime moment) {
    return static_cast<int>(std::max<SteadyTime::rep>(1, (moment - now).count()));
}

}  // namespace

TerminalKeyboard::TerminalKeyboard(KeyDecoder& decoder, ResizableDisplay& display, Speaker& speaker,
                                   Clock& clock, const ProgramSignals& signals, int input)
    : decoder_(decoder),
      display_(display),
      speaker_(speaker),
      clock_(clock),
      signals_(signals),
      input_(input) {}

std::optional<Key> TerminalKeyboard::poll() {
    service();
    if (!keyReady()) {
        return std::nullopt;
    }
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

bool TerminalKeyboard::waitForKey(std::optional<SteadyTime> deadline) {
    while (true) {
        service();
        if (keyReady()) {
            return true;
        }
        const SteadyTime now = clock_.steadyNow();
        if (deadline && now >= *deadline) {
            return false;
        }
        // Wake for whichever comes first: the caller's deadline, or the end
        // of the time a begun escape sequence has to arrive.
        std::optional<SteadyTime> wakeAt = deadline;
        if (const std::optional<SteadyTime> sequenceEnd = decoder_.deadline()) {
            wakeAt = wakeAt ? std::min(*wakeAt, *sequenceEnd) : *sequenceEnd;
        }
        if (sleepUntilInput(wakeAt ? timeoutUntil(now, *wakeAt) : -1) == Wake::Hangup) {
            throw ProgramExit(exitStatusForSignal(SIGHUP));
        }
    }
}

// The pause keeps its length whatever wakes it: a size change is shown and
// the sleep goes on, typed keys are queued and the sleep goes on.
bool TerminalKeyboard::pauseUntil(SteadyTime end, BreakInPause breakRule) {
    while (true) {
        service();
        const bool breakTyped = breakAmongKeys();
        if (breakTyped && breakRule == BreakInPause::EndsPause) {
            return true;
        }
        const SteadyTime now = clock_.steadyNow();
        if (now >= end) {
            return breakTyped;
        }
        if (sleepUntilInput(timeoutUntil(now, end)) == Wake::Hangup) {
            throw ProgramExit(exitStatusForSignal(SIGHUP));
        }
    }
}

void TerminalKeyboard::setReader(KeyReader reader) {
    reader_ = reader;
    if (reader_ == KeyReader::Program) {
        dropAsTheBufferWould();
    }
}

bool TerminalKeyboard::breakTyped() {
    service();
    return breakAmongKeys();
}

void TerminalKeyboard::discardTypeAhead() {
    display_.followSize();
    char buffer[readSize];
    while (inputReady() && ::read(input_, buffer, sizeof buffer) > 0) {
    }
    decoder_.reset();
    keys_.clear();
}

void TerminalKeyboard::service() {
    display_.followSize();
    const bool knownEmpty = foundEmptyAt_ && clock_.steadyNow() - *foundEmptyAt_ < stillEmptyFor;
    if (!knownEmpty && readAvailable(false) > 0) {
        silentWakes_ = 0;
    }
    take(decoder_.elapse(clock_.steadyNow()));
    signals_.checkTermination();
}

bool TerminalKeyboard::inputReady() const {
    pollfd watched{input_, POLLIN, 0};
    return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

// Outside an entry everything that came is read, and what the buffer has no
// room for is dropped. An entry reads no more bytes than the buffer has room
// for keys (a key is at least one byte): the terminal keeps the rest of a
// paste until the entry has taken the keys before it. `ready`: a poll has
// just found input, so the first read needs none.
int TerminalKeyboard::readAvailable(bool ready) {
    int total = 0;
    char buffer[readSize];
    while (ready || inputReady()) {
        std::size_t wanted = sizeof buffer;
        if (reader_ == KeyReader::Entry) {
            wanted = std::min(wanted, room());
            if (wanted == 0) {
                break;
            }
        }
        const ssize_t count = ::read(input_, buffer, wanted);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        total += static_cast<int>(count);
        take(decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(count)),
                           clock_.steadyNow()));
        // A read that did not fill what it asked for took all there was.
        if (static_cast<std::size_t>(count) < wanted) {
            break;
        }
        ready = false;
    }
    return total;
}

void TerminalKeyboard::take(const std::vector<DecodedKey>& decoded) {
    for (const DecodedKey& key : decoded) {
        if (key.refused) {
            speaker_.bell();
        } else {
            hold(key.key);
        }
    }
}

// The PC keyboard buffer held 15 keys and refused the rest; a paste of
// thousands of keys at the menu would otherwise cost a tone each. A Ctrl+C
// is the break, which drops the keys typed ahead of it, so it is never
// refused: it comes first at the next poll, pause or printer wait.
void TerminalKeyboard::hold(Key key) {
    if (reader_ == KeyReader::Entry) {
        keys_.push_back(key);
        return;
    }
    if (key.isBreak()) {
        keys_.clear();
        keys_.push_back(key);
        return;
    }
    if (keys_.size() < typeAheadLimit) {
        keys_.push_back(key);
    }
}

void TerminalKeyboard::dropAsTheBufferWould() {
    const auto breakKey =
        std::find_if(keys_.begin(), keys_.end(), [](Key key) { return key.isBreak(); });
    if (breakKey != keys_.end()) {
        keys_.erase(keys_.begin(), breakKey);
    }
    if (keys_.size() > typeAheadLimit) {
        keys_.resize(typeAheadLimit);
    }
}

std::size_t TerminalKeyboard::room() const {
    return keys_.size() < typeAheadLimit ? typeAheadLimit - keys_.size() : 0;
}

bool TerminalKeyboard::keyReady() const {
    return !keys_.empty() && display_.showsScreen();
}

bool TerminalKeyboard::breakAmongKeys() const {
    return std::any_of(keys_.begin(), keys_.end(), [](Key key) { return key.isBreak(); });
}

TerminalKeyboard::Wake TerminalKeyboard::sleepUntilInput(int timeoutMilliseconds) {
    // An entry whose buffer is full (while the too-small notice holds its
    // keys) leaves the input in the terminal, and so does not wake for it.
    const bool readsInput = reader_ == KeyReader::Program || room() > 0;
    pollfd watched[2] = {{readsInput ? input_ : -1, POLLIN, 0}, {signals_.wakeFd(), POLLIN, 0}};
    const int ready = ::poll(watched, 2, timeoutMilliseconds);
    foundEmptyAt_.reset();
    if (ready <= 0) {
        if (ready == 0) {
            foundEmptyAt_ = clock_.steadyNow();
            return Wake::Timeout;
        }
        return Wake::Signal;
    }
    if (watched[1].revents != 0) {
        signals_.drainWake();
        return Wake::Signal;
    }
    if (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        return Wake::Hangup;
    }
    // Input that yields nothing, again and again, is a terminal at its end.
    if (readAvailable(true) > 0) {
        silentWakes_ = 0;
    } else if (++silentWakes_ >= silentWakesOfAHangup) {
        return Wake::Hangup;
    }
    return Wake::Input;
}

}  // namespace varno
