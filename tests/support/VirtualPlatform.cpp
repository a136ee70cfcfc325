/*
 * Plays the devices of a test in memory, with one TestClock shared by the keyboard, the terminal
 * and the speaker. Scripted keys carry the steady time at which they fall due, and a wait or a
 * pause moves the clock straight to the moment it ends, so no real time is spent. Images and tones
 * are stamped from the same clock and can be set against the keys. The printer has no part in
 * time: its failures are armed beforehand and counted down by the characters sent.
 */
#include "support/VirtualPlatform.h"
#include "platform/Failures.h"

#include <utility>

#include "support/ScreenText.h"

namespace varno::testing {

using namespace std::chrono;

TestClock::TestClock() {
    set(1997, 3, 14, 10, 5, 30, 0);
}

// Changes the calendar time only. Subtracting elapsed_ makes start_ + elapsed_ equal the given
// time now: 5 seconds into a run, setting 10:00:00 stores 9:59:55. Steady time is untouched, so
// keys already scripted keep their due times.
void TestClock::set(int year, int month, int day, int hour, int minute, int second,
                    int hundredths) {
    const sys_days date =
        year_month_day{std::chrono::year{year}, std::chrono::month(month), std::chrono::day(day)};
    start_ = time_point_cast<milliseconds>(date) + hours{hour} + minutes{minute} + seconds{second} +
             milliseconds{hundredths * 10} - elapsed_;
}

// Hundredths are cut, not rounded: 987 ms reads as 98.
ClockReading TestClock::now() {
    const auto moment = start_ + elapsed_;
    const sys_days date = floor<days>(moment);
    const year_month_day ymd{date};
    const hh_mm_ss time{moment - date};
    return ClockReading{static_cast<int>(ymd.year()),
                        static_cast<int>(static_cast<unsigned>(ymd.month())),
                        static_cast<int>(static_cast<unsigned>(ymd.day())),
                        static_cast<int>(time.hours().count()),
                        static_cast<int>(time.minutes().count()),
                        static_cast<int>(time.seconds().count()),
                        static_cast<int>(time.subseconds().count() / 10)};
}

// The hook runs before the time moves, and also for a pause of no length, so it sees the state in
// which the pause begins.
void TestClock::sleepFor(milliseconds length) {
    if (onSleep) {
        onSleep(length);
    }
    if (length.count() > 0) {
        elapsed_ += length;
        slept_ += length;
    }
}

// A new key counts from the last scripted key, or from now if that moment has passed: with the
// last key due at 500 ms and the clock at 800, it counts from 800.
SteadyTime ScriptedKeyboard::scriptEnd() const {
    const SteadyTime last = keys_.empty() ? clock_.steadyNow() : keys_.back().availableAt;
    return std::max(last, clock_.steadyNow());
}

// A pending wait delays the first character only; the others fall due at the same moment, since
// key() clears the wait.
ScriptedKeyboard& ScriptedKeyboard::type(std::string_view text) {
    for (char c : text) {
        key(Key::character(c));
    }
    return *this;
}

// Due times never decrease along the queue as long as waits are not negative; the searches from
// the front rely on that order.
ScriptedKeyboard& ScriptedKeyboard::key(Key key) {
    keys_.push_back({key, scriptEnd() + pendingWait_});
    pendingWait_ = milliseconds{0};
    return *this;
}

// An extended key must come with its length: a view made from a plain literal ends at the
// character 0, is empty and throws.
ScriptedKeyboard& ScriptedKeyboard::key(std::string_view keyText) {
    if (keyText.size() == 1) {
        return key(Key::character(keyText[0]));
    }
    if (keyText.size() == 2 && keyText[0] == '\0') {
        return key(Key::extended(static_cast<std::uint8_t>(keyText[1])));
    }
    throw std::logic_error("a key text is one character, or the character 0 and a scan code");
}

ScriptedKeyboard& ScriptedKeyboard::wait(milliseconds length) {
    pendingWait_ += length;
    return *this;
}

// Does not move the clock, so a key scripted for later stays out of reach until something else
// does.
std::optional<Key> ScriptedKeyboard::poll() {
    if (keys_.empty() || keys_.front().availableAt > clock_.steadyNow()) {
        return std::nullopt;
    }
    const Key key = keys_.front().key;
    keys_.pop_front();
    return key;
}

// Leaves the key in the queue for poll() to take. An empty script throws even if there is a
// deadline. With a key due at 500 ms, a deadline of 300 moves the clock to 300 and gives false,
// while one of 500 gives true. The time passes through advance(), so it neither counts as slept
// nor calls onSleep.
bool ScriptedKeyboard::waitForKey(std::optional<SteadyTime> deadline) {
    ++waits_;
    if (keys_.empty()) {
        throw ScriptExhausted("the program waits for a key, but the script has no more keys");
    }
    const SteadyTime now = clock_.steadyNow();
    const SteadyTime due = keys_.front().availableAt;
    if (due <= now) {
        return true;
    }
    if (deadline && *deadline < due) {
        if (*deadline > now) {
            clock_.advance(*deadline - now);
        }
        return false;
    }
    clock_.advance(due - now);
    return true;
}

void ScriptedKeyboard::discardTypeAhead() {
    const SteadyTime now = clock_.steadyNow();
    while (!keys_.empty() && keys_.front().availableAt <= now) {
        keys_.pop_front();
    }
}

std::optional<SteadyTime> ScriptedKeyboard::breakTypedBy(SteadyTime limit) const {
    for (const ScriptedKey& key : keys_) {
        if (key.availableAt > limit) {
            break;
        }
        if (key.key.isBreak()) {
            return key.availableAt;
        }
    }
    return std::nullopt;
}

// With now at 1000, the end at 3000 and a Ctrl+C due at 1500, EndsPause sleeps 500 ms and
// otherwise the pause lasts 2000; both return true. A Ctrl+C already waiting ends the pause at
// once. It stays in the queue either way.
bool ScriptedKeyboard::pauseUntil(SteadyTime end, BreakInPause breakRule) {
    const SteadyTime now = clock_.steadyNow();
    SteadyTime until = std::max(end, now);
    if (breakRule == BreakInPause::EndsPause) {
        if (const std::optional<SteadyTime> typed = breakTypedBy(until)) {
            until = std::max(*typed, now);
        }
    }
    clock_.sleepFor(until - now);
    return breakTypedBy(clock_.steadyNow()).has_value();
}

void VirtualTerminal::present(const ScreenImage& image) {
    last_ = image;
    ++presents_;
    if (keepFrames_) {
        frames_.push_back({clock_.steadyNow(), image});
    }
    // Called last, so the hook finds last(), presents() and any kept frame already up to date.
    if (onPresent) {
        onPresent(image);
    }
}

// The pointer leads into frames_, so a later present() that keeps a frame may invalidate it.
const VirtualTerminal::Frame* VirtualTerminal::frameShowing(int row,
                                                            const std::string& text) const {
    for (const Frame& frame : frames_) {
        if (imageRow(frame.image, row) == text) {
            return &frame;
        }
    }
    return nullptr;
}

void RecordingSpeaker::startTone(int frequencyHz, milliseconds length) {
    // Runs first so that a hook that throws leaves no tone recorded.
    if (onTone) {
        onTone();
    }
    std::vector<std::string> rows;
    if (screen_ != nullptr) {
        for (int row = 1; row <= screenRows; ++row) {
            rows.push_back(trimmedRow(*screen_, row));
        }
    }
    tones.push_back({frequencyHz, length, clock_.steadyNow(), std::move(rows)});
}

void RecordingPrinter::failAtCharacter(PrinterFailureKind kind, long n) {
    failKind_ = kind;
    failCountdown_ = n;
}

namespace {

PrinterOutcome recordedFailure(std::optional<PrinterFailureKind> kind) {
    if (!kind) {
        return std::nullopt;
    }
    return PrinterProblem{*kind, std::string("recorded: ") + printerFailureText(*kind)};
}

}  // namespace

// The attempt and its name are recorded even when the opening fails.
PrinterOutcome RecordingPrinter::open(std::string_view jobName) {
    ++opens;
    jobNames.emplace_back(jobName);
    return recordedFailure(offKind_);
}

// The exchange clears the armed failure, so only one end of a job fails.
PrinterOutcome RecordingPrinter::endJob() {
    jobEnds.push_back(bytes.size());
    return recordedFailure(std::exchange(endFailKind_, std::nullopt));
}

// While switched off, no countdown moves. A break comes before a failure due at the same
// character, and a byte that meets either is not recorded. A failure armed with 3 lets two
// characters through and refuses the third, then disarms itself.
PrinterOutcome RecordingPrinter::send(std::uint8_t byte) {
    if (offKind_) {
        return recordedFailure(offKind_);
    }
    if (breakCountdown_ > 0 && --breakCountdown_ == 0) {
        throw BreakTyped{};
    }
    if (failKind_ && --failCountdown_ == 0) {
        return recordedFailure(std::exchange(failKind_, std::nullopt));
    }
    bytes.push_back(byte);
    return std::nullopt;
}

}  // namespace varno::testing
