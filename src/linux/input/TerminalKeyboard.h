#pragma once
// The keyboard: reads the bytes the terminal sends from standard input, has
// the key decoder make keys of them, holds the keys typed ahead as the PC
// keyboard buffer held them, and sleeps in poll(2) on the input and the
// signal self-pipe while no key waits and through the program's pauses. On
// each wake a size change of the terminal, noted by the signal handler, is
// passed on to the display, and a signal that ends the program ends it.
#include <unistd.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "linux/system/ProgramSignals.h"
#include "linux/system/ResizableDisplay.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Speaker.h"
#include "terminal/KeyDecoder.h"

namespace varno {

class TerminalKeyboard : public Keyboard {
  public:
    // Reads the terminal's bytes from `input`.
    TerminalKeyboard(KeyDecoder& decoder, ResizableDisplay& display, Speaker& speaker, Clock& clock,
                     const ProgramSignals& signals, int input = STDIN_FILENO);

    // The next key; none while the too-small notice shows (keys are held).
    std::optional<Key> poll() override;
    // Sleeps until a key can be taken, the deadline passes, the terminal
    // changes size or a signal ends the program.
    bool waitForKey(std::optional<SteadyTime> deadline) override;
    void discardTypeAhead() override;
    // Sleeps to `end`, reading the keys typed meanwhile into the queue and
    // showing the screen afresh after each size change. A Ctrl+C ends a
    // pause also while the notice shows: the break is not held with the keys.
    bool pauseUntil(SteadyTime end, BreakInPause breakRule) override;
    // Outside an entry, the keys typed ahead beyond the buffer's are
    // dropped as they are read; in an entry, the terminal keeps what the
    // buffer has no room for until the entry has taken the keys before it.
    void setReader(KeyReader reader) override;

    // For a wait below the console (a printer that keeps a character
    // waiting): reads what was typed and tells whether a Ctrl+C waits.
    bool breakTyped();

  private:
    enum class Wake { Input, Timeout, Signal, Hangup };

    // Whether the input has bytes to read (or has reached its end) now.
    bool inputReady() const;
    // Takes every byte the terminal has sent so far; returns how many.
    // `ready`: a poll has just found input, so the first read needs none.
    int readAvailable(bool ready);
    void take(const std::vector<DecodedKey>& decoded);
    // One key into the buffer, by the buffer's rule.
    void hold(Key key);
    // Outside an entry: the keys before a Ctrl+C and those beyond the
    // buffer's limit go.
    void dropAsTheBufferWould();
    // How many more keys the buffer holds.
    std::size_t room() const;
    bool keyReady() const;
    // Whether a Ctrl+C is in the queue, in any place.
    bool breakAmongKeys() const;
    // Sleeps in poll(2) on the input and the self-pipe, for at most the
    // timeout (-1: no limit); reads the input when it is that which came.
    Wake sleepUntilInput(int timeoutMilliseconds);
    // Every pass of a wait: a size change, input, begun sequences whose time
    // ran out, signals.
    void service();

    KeyDecoder& decoder_;
    ResizableDisplay& display_;
    Speaker& speaker_;
    Clock& clock_;
    const ProgramSignals& signals_;
    int input_;
    std::deque<Key> keys_;
    KeyReader reader_ = KeyReader::Program;
    int silentWakes_ = 0;
    // When a sleep last ended with no input, until anything else ends one.
    std::optional<SteadyTime> foundEmptyAt_;
};

}  // namespace varno
