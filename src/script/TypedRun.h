#pragma once
// The program's own screens run without a terminal: the answers typed from a
// script, a clock whose pauses cost nothing, the screens kept in memory and
// the printer's text handed on line by line. What a script command shows as
// the screens or the printer show it comes from here, never from a copy of
// their layout.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "printing/JobText.h"
#include "shell/Session.h"

namespace varno {

// The typed answers ran out while the screens waited for another key: the run
// stands where the script wanted it.
class AnswersTypedOut : public std::runtime_error {
  public:
    AnswersTypedOut() : std::runtime_error("the typed answers ran out") {}
};

// The keys of the answers, each taken as it is asked for; none left throws
// AnswersTypedOut.
class TypedKeys : public Keyboard {
  public:
    // Each character of the text is one key (code page 437).
    void type(std::string_view text);

    std::optional<Key> poll() override;
    bool waitForKey(std::optional<SteadyTime> deadline) override;
    void discardTypeAhead() override {}
    bool pauseUntil(SteadyTime end, BreakInPause breakRule) override;
    void setReader(KeyReader) override {}

    // The time the run's pauses and waits have let pass.
    SteadyTime now() const { return now_; }

  private:
    std::deque<Key> keys_;
    SteadyTime now_{0};
};

// Today's date and time from the system's clock; the steady time is the run's own.
class TypedRunClock : public Clock {
  public:
    TypedRunClock(Clock& today, const TypedKeys& keys) : today_(today), keys_(keys) {}
    ClockReading now() override { return today_.now(); }
    SteadyTime steadyNow() override { return keys_.now(); }

  private:
    Clock& today_;
    const TypedKeys& keys_;
};

// The printer's text as a file of reports gets it, each line handed on once it
// is whole.
class TextPrinter : public PrinterPort {
  public:
    explicit TextPrinter(std::function<void(std::string_view)> lines) : lines_(std::move(lines)) {}

    PrinterOutcome open(std::string_view) override { return std::nullopt; }
    PrinterOutcome send(std::uint8_t byte) override;
    PrinterOutcome endJob() override;
    void close() override {}

  private:
    std::function<void(std::string_view)> lines_;
    JobText text_;
};

class NoTerminal : public Terminal {
  public:
    void present(const ScreenImage&) override {}
};

class NoSpeaker : public Speaker {
  public:
    void startTone(int, std::chrono::milliseconds) override {}
    void bell() override {}
};

class NoLocks : public KeyboardLocks {
  public:
    void setFlags(std::uint8_t) override {}
};

// One run of the screens from the program's start with typed answers.
class TypedRun {
  public:
    // `printed` gets the printer's text, a line at a time.
    TypedRun(Clock& today, std::function<void(std::string_view)> printed);

    void type(std::string_view text) { keys_.type(text); }
    // Runs the screens until the program ends or the answers run out; the
    // printed report is then complete. The arithmetic failures the run met,
    // as the screen loop noted them (empty when there was none).
    std::vector<std::string> run();

    const Session& session() const { return session_; }
    const Console& console() const { return console_; }

  private:
    TypedKeys keys_;
    TypedRunClock clock_;
    NoTerminal terminal_;
    NoSpeaker speaker_;
    TextPrinter printer_;
    NoLocks locks_;
    Platform platform_;
    Console console_;
    Session session_;
};

}  // namespace varno
