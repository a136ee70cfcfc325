#pragma once
// In-memory stand-ins for the terminal, keyboard, clock, speaker, printer and
// lock keys, so that every screen runs in a test with scripted keys and a
// clock that moves only when the program waits. Each records what it was
// handed, and the terminal, the clock and the speaker let a test watch each
// frame, pause or tone as it happens: the one platform of every test.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/ScreenModel.h"
#include "platform/Platform.h"

namespace varno::testing {

// The script ran out while the program waited for a key: the test has seen
// all it scripted. Not a run-time failure of the program.
class ScriptExhausted : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// A clock set to a date and time; it moves only when told, when the program
// pauses, or when it waits for a key that is scripted later.
class TestClock : public Clock {
  public:
    TestClock();
    void set(int year, int month, int day, int hour, int minute, int second, int hundredths);
    void advance(std::chrono::milliseconds length) { elapsed_ += length; }

    ClockReading now() override;
    SteadyTime steadyNow() override { return elapsed_; }
    // A pause or a tone wait of the program, as the keyboard lets it pass.
    void sleepFor(std::chrono::milliseconds length);

    // The total time the program has spent in pauses and tone waits.
    std::chrono::milliseconds slept() const { return slept_; }
    // Sees every pause and tone wait of the program as it starts, such as the
    // screen that stands while it lasts; empty for none.
    std::function<void(std::chrono::milliseconds)> onSleep;

  private:
    std::chrono::sys_time<std::chrono::milliseconds> start_;
    SteadyTime elapsed_{0};
    std::chrono::milliseconds slept_{0};
};

// A keyboard fed by a script of keys and steps of time. A key becomes
// available once the time before it in the script has passed. The script is
// typed as the program takes it: the keyboard buffer's limit, and the keys a
// Ctrl+C drops outside an entry, belong to the terminal's keyboard.
class ScriptedKeyboard : public Keyboard {
  public:
    explicit ScriptedKeyboard(TestClock& clock) : clock_(clock) {}

    // Each character of the text is one key ("100000\r").
    ScriptedKeyboard& type(std::string_view text);
    // One key, such as Key::extended(scan::F1).
    ScriptedKeyboard& key(Key key);
    // One key by the key text the screens see: one character, or the
    // character 0 and a scan code, such as extendedKey(scan::F1).
    ScriptedKeyboard& key(std::string_view keyText);
    // Time passes before the next scripted key.
    ScriptedKeyboard& wait(std::chrono::milliseconds length);

    std::optional<Key> poll() override;
    bool waitForKey(std::optional<SteadyTime> deadline) override;
    void discardTypeAhead() override;
    // The clock sleeps to `end`, or with EndsPause only to the moment a
    // scripted Ctrl+C comes, if that is sooner.
    bool pauseUntil(SteadyTime end, BreakInPause breakRule) override;
    void setReader(KeyReader reader) override { reader_ = reader; }

    // Who the program last said takes the keys.
    KeyReader reader() const { return reader_; }
    bool exhausted() const { return keys_.empty(); }
    std::size_t keysLeft() const { return keys_.size(); }
    // How many times the program waited for a key.
    int waits() const { return waits_; }

  private:
    struct ScriptedKey {
        Key key;
        SteadyTime availableAt;
    };
    SteadyTime scriptEnd() const;
    // When the first Ctrl+C of the script is typed, if it is by `limit`.
    std::optional<SteadyTime> breakTypedBy(SteadyTime limit) const;

    TestClock& clock_;
    std::deque<ScriptedKey> keys_;
    std::chrono::milliseconds pendingWait_{0};
    int waits_ = 0;
    KeyReader reader_ = KeyReader::Program;
};

// A terminal that keeps the last image it was shown, and on request every one.
class VirtualTerminal : public Terminal {
  public:
    // One image as it was presented, and the steady time it was presented at.
    struct Frame {
        SteadyTime at;
        ScreenImage image;
    };
    explicit VirtualTerminal(TestClock& clock) : clock_(clock) {}

    void present(const ScreenImage& image) override;
    const ScreenImage& last() const { return last_; }
    int presents() const { return presents_; }
    // Sees every image presented, such as one that stands only during a pause.
    std::function<void(const ScreenImage&)> onPresent;

    // From now on every presented image is kept, with its time. Off unless
    // asked for: a long run presents thousands of images.
    void keepFrames() { keepFrames_ = true; }
    const std::vector<Frame>& frames() const { return frames_; }
    // The first kept frame with this text in this row (trailing blanks dropped), if any.
    const Frame* frameShowing(int row, const std::string& text) const;

  private:
    TestClock& clock_;
    ScreenImage last_;
    int presents_ = 0;
    bool keepFrames_ = false;
    std::vector<Frame> frames_;
};

// A speaker that records every tone and bell, with the screen as it stood at each tone.
class RecordingSpeaker : public Speaker {
  public:
    struct Tone {
        int frequencyHz;
        std::chrono::milliseconds length;
        SteadyTime startedAt;
        // Rows 1 to 25 (index 0 to 24) of the watched screen, trailing blanks
        // dropped; empty while no screen is watched.
        std::vector<std::string> screen;
    };
    explicit RecordingSpeaker(TestClock& clock) : clock_(clock) {}
    // The screen whose rows each tone records: the grid of the console under test.
    void watchScreen(const ScreenModel& screen) { screen_ = &screen; }

    void startTone(int frequencyHz, std::chrono::milliseconds length) override;
    void bell() override { bells.push_back(clock_.steadyNow()); }

    // Called at the start of every tone, before it is recorded; it may throw,
    // as a failing device would. Empty for none.
    std::function<void()> onTone;
    std::vector<Tone> tones;
    std::vector<SteadyTime> bells;

  private:
    TestClock& clock_;
    const ScreenModel* screen_ = nullptr;
};

// A printer that records every byte, and can be told to fail.
class RecordingPrinter : public PrinterPort {
  public:
    // The n-th character sent from now on (1 = the next) fails once with this kind.
    void failAtCharacter(PrinterFailureKind kind, long n);
    // The n-th character sent from now on waits for a printer that does not
    // take it, until a Ctrl+C cuts the wait short (BreakTyped).
    void breakAtCharacter(long n) { breakCountdown_ = n; }
    // Switched off: every opening fails with this kind until switchOn().
    void switchOff(PrinterFailureKind kind = PrinterFailureKind::DeviceUnavailable) {
        offKind_ = kind;
    }
    void switchOn() { offKind_.reset(); }

    // The next report's end fails with this kind: a hand-over that fails.
    void failAtEnd(PrinterFailureKind kind) { endFailKind_ = kind; }

    PrinterOutcome open(std::string_view jobName) override;
    PrinterOutcome send(std::uint8_t byte) override;
    PrinterOutcome endJob() override;
    void close() override { ++closes; }

    // Everything printed, as text.
    std::string text() const { return std::string(bytes.begin(), bytes.end()); }

    std::vector<std::uint8_t> bytes;
    int opens = 0;
    int closes = 0;
    // The name of each job opened, and how many bytes had been printed at
    // the end of each job ended.
    std::vector<std::string> jobNames;
    std::vector<std::size_t> jobEnds;

  private:
    std::optional<PrinterFailureKind> offKind_;
    std::optional<PrinterFailureKind> failKind_;
    std::optional<PrinterFailureKind> endFailKind_;
    long failCountdown_ = 0;
    long breakCountdown_ = 0;
};

class RecordingLocks : public KeyboardLocks {
  public:
    void setFlags(std::uint8_t flags) override { written.push_back(flags); }
    std::vector<std::uint8_t> written;
};

// The whole virtual platform, ready to hand to a Console or to runProgram.
struct VirtualPlatform {
    TestClock clock;
    ScriptedKeyboard keyboard{clock};
    VirtualTerminal terminal{clock};
    RecordingSpeaker speaker{clock};
    RecordingPrinter printer;
    RecordingLocks locks;
    Platform platform{terminal, keyboard, clock, speaker, printer, locks};
};

}  // namespace varno::testing
