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
// As many bytes as one read takes: a paste goes in few reads.
constexpr std::size_t readSize = 4096;
// How long after a read that took all there was the input counts as still
// empty: the looks of the same pass of a wait need no poll of their own (a
// key typed meanwhile ends the next sleep at once).
constexpr SteadyTime stillEmptyFor{2};
// A terminal that has taken nothing of a frame for this long cannot show
// the break: a Ctrl+C then ends the program at once.
constexpr std::chrono::milliseconds stalledTerminal{100};

}  // namespace

TerminalKeyboard::TerminalKeyboard(KeyDecoder& decoder, Speaker& speaker, Clock& clock,
                                   EventLoop& loop, int input)
    : decoder_(decoder), speaker_(speaker), clock_(clock), loop_(loop), input_(input) {
    loop_.setInputReader(this);
}

TerminalKeyboard::~TerminalKeyboard() {
    loop_.setInputReader(nullptr);
}

std::optional<Key> TerminalKeyboard::poll() {
    look();
    if (!keyReady()) {
        return std::nullopt;
    }
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

bool TerminalKeyboard::waitForKey(std::optional<SteadyTime> deadline) {
    while (true) {
        decodeUnread();
        take(decoder_.elapse(clock_.steadyNow()));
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
        sleepUntil(wakeAt);
    }
}

void TerminalKeyboard::sleepUntil(std::optional<SteadyTime> moment) {
    foundEmptyAt_.reset();
    const bool watched = takesInput();
    const EventLoop::Woken woken = loop_.pass(moment, EventLoop::Waiter::Screen);
    if (watched && !woken.input) {
        // The poll found the input empty: the looks right after need none.
        foundEmptyAt_ = clock_.steadyNow();
    }
}

void TerminalKeyboard::decodeUnread() {
    if (unread_.empty()) {
        return;
    }
    std::size_t count = unread_.size();
    if (reader_ == KeyReader::Entry) {
        count = std::min(count, room());
    }
    if (count == 0) {
        return;
    }
    std::vector<DecodedKey> keys =
        decoder_.feed(std::string_view(unread_).substr(0, count), clock_.steadyNow());
    unread_.erase(0, count);
    take(keys);
}

std::size_t TerminalKeyboard::room() const {
    return keys_.size() < typeAheadLimit ? typeAheadLimit - keys_.size() : 0;
}

// The pause keeps its length whatever wakes it: a size change is shown and
// the sleep goes on, typed keys are queued and the sleep goes on.
bool TerminalKeyboard::pauseUntil(SteadyTime end, BreakInPause breakRule) {
    look();
    while (true) {
        decodeUnread();
        take(decoder_.elapse(clock_.steadyNow()));
        const bool breakTyped = breakAmongKeys();
        if (breakTyped && breakRule == BreakInPause::EndsPause) {
            return true;
        }
        if (clock_.steadyNow() >= end) {
            return breakTyped;
        }
        sleepUntil(end);
    }
}

void TerminalKeyboard::setReader(KeyReader reader) {
    reader_ = reader;
    if (reader_ == KeyReader::Program) {
        dropAsTheBufferWould();
    }
}

void TerminalKeyboard::discardTypeAhead() {
    unread_.clear();
    discarding_ = true;
    try {
        // Each look reads one buffer's worth; a flood is read to its end.
        for (bool more = true; more;) {
            more = loop_.pass(clock_.steadyNow(), EventLoop::Waiter::Screen).input;
        }
    } catch (...) {
        discarding_ = false;
        throw;
    }
    discarding_ = false;
    decoder_.reset();
    keys_.clear();
    unread_.clear();
    foundEmptyAt_ = clock_.steadyNow();
}

void TerminalKeyboard::look() {
    const SteadyTime now = clock_.steadyNow();
    const bool knownEmpty = foundEmptyAt_ && now - *foundEmptyAt_ < stillEmptyFor;
    // Bytes read and not decoded yet need no look at the terminal.
    if (unread_.empty() && !knownEmpty) {
        loop_.pass(now, EventLoop::Waiter::Screen);
    }
    decodeUnread();
    take(decoder_.elapse(clock_.steadyNow()));
}

// What is read but not decoded stays within one read's worth: the rest of a
// flood waits in the terminal.
bool TerminalKeyboard::takesInput() const {
    return unread_.size() < readSize;
}

void TerminalKeyboard::inputReady(short events) {
    if ((events & POLLIN) == 0 && (events & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        throw ProgramExit(exitStatusForSignal(SIGHUP));
    }
    char buffer[readSize];
    const ssize_t count = ::read(input_, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
        return;
    }
    if (count <= 0) {
        // Input that yields nothing, again and again, is a terminal at its end.
        if (++silentWakes_ >= silentWakesOfAHangup || (events & POLLHUP) != 0) {
            throw ProgramExit(exitStatusForSignal(SIGHUP));
        }
        return;
    }
    silentWakes_ = 0;
    // A read that did not fill the buffer took all there was.
    if (static_cast<std::size_t>(count) < sizeof buffer) {
        foundEmptyAt_ = clock_.steadyNow();
    } else {
        foundEmptyAt_.reset();
    }
    if (discarding_) {
        return;
    }
    unread_.append(buffer, static_cast<std::size_t>(count));
    decodeUnread();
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
// refused: it comes first at the next poll, pause or printer wait. Where the
// terminal cannot show the break (the too-small notice stands, or the
// terminal has stopped reading) it ends the program at once, as the break.
void TerminalKeyboard::hold(Key key) {
    if (key.isBreak() && (!loop_.screenShows() || loop_.output().stalled(stalledTerminal))) {
        throw ProgramExit(exitAfterBreak);
    }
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

bool TerminalKeyboard::keyReady() const {
    return !keys_.empty() && loop_.screenShows();
}

bool TerminalKeyboard::breakAmongKeys() const {
    return std::any_of(keys_.begin(), keys_.end(), [](Key key) { return key.isBreak(); });
}

}  // namespace varno
