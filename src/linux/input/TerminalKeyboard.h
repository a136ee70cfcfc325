#pragma once
// The keyboard: reads the bytes the terminal sends from standard input, has
// the key decoder make keys of them, and holds the keys typed ahead as the PC
// keyboard buffer held them. Its waits and pauses are the program's loop run
// until a key or a moment, and the loop hands it the input whenever any wait
// finds some, a printer's too.
#include <unistd.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "linux/system/EventLoop.h"
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/Speaker.h"
#include "terminal/KeyDecoder.h"

namespace varno {

class TerminalKeyboard : public Keyboard, private EventLoop::InputReader {
  public:
    // Reads the terminal's bytes from `input`, which `loop` watches.
    TerminalKeyboard(KeyDecoder& decoder, Speaker& speaker, Clock& clock, EventLoop& loop,
                     int input = STDIN_FILENO);
    ~TerminalKeyboard() override;
    TerminalKeyboard(const TerminalKeyboard&) = delete;
    TerminalKeyboard& operator=(const TerminalKeyboard&) = delete;

    // The next key; none while the too-small notice shows (keys are held).
    std::optional<Key> poll() override;
    // Sleeps until a key can be taken, the deadline passes, or a signal ends
    // the program.
    bool waitForKey(std::optional<SteadyTime> deadline) override;
    void discardTypeAhead() override;
    // Sleeps to `end`, reading the keys typed meanwhile into the queue.
    // A Ctrl+C ends a pause also while the notice shows.
    bool pauseUntil(SteadyTime end, BreakInPause breakRule) override;
    // Outside an entry, the keys typed ahead beyond the buffer's are
    // dropped as they are read; an entry takes every key.
    void setReader(KeyReader reader) override;

  private:
    bool takesInput() const override;
    void inputReady(short events) override;
    bool breakWaiting() const override { return breakAmongKeys(); }

    // Takes what the terminal has sent, without sleeping (unless the input
    // is known to be empty), and the sequences whose time ran out.
    void look();
    // Decodes the bytes read and not decoded yet, as far as the buffer's
    // rule allows: an entry decodes no more bytes than the buffer has room
    // for keys (a key is at least one byte), so that what follows the entry
    // is held by the rule of whoever reads next, as if the terminal had kept
    // it.
    void decodeUnread();
    // How many more keys the buffer holds.
    std::size_t room() const;
    // One pass of the loop to the moment (none: no limit).
    void sleepUntil(std::optional<SteadyTime> moment);
    void take(const std::vector<DecodedKey>& decoded);
    // One key into the buffer, by the buffer's rule.
    void hold(Key key);
    // Outside an entry: the keys before a Ctrl+C and those beyond the
    // buffer's limit go.
    void dropAsTheBufferWould();
    bool keyReady() const;
    // Whether a Ctrl+C is in the queue, in any place.
    bool breakAmongKeys() const;

    KeyDecoder& decoder_;
    Speaker& speaker_;
    Clock& clock_;
    EventLoop& loop_;
    int input_;
    std::deque<Key> keys_;
    // Bytes read from the terminal in one go and not decoded yet.
    std::string unread_;
    KeyReader reader_ = KeyReader::Program;
    bool discarding_ = false;
    int silentWakes_ = 0;
    // When a read last found the input empty, until anything else ends a wait.
    std::optional<SteadyTime> foundEmptyAt_;
};

}  // namespace varno
