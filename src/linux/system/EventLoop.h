#pragma once
// The program's one wait. Every wait of the program (the keyboard's, its
// pauses and tones, the printer's, the wait for the spooler, the end's wait
// for the terminal) is this loop run until a deadline or an event: one
// poll(2) over the terminal's input, the signals' queue, the terminal's
// output while bytes wait for it, and the descriptors the wait names. Each
// pass serves what came: the output is written as far as the terminal takes
// it, the input goes to the keyboard, a size change goes to the display (in
// the screen's own waits only: a printer wait never writes a frame), and a
// signal that asks the program to end ends it (ProgramExit).
//
// A printer wait takes a LoopWait: breakableWait() while the program runs,
// endingWait() at its end, once the terminal is put back. Its sleep(fd,
// events, wait) sleeps until the descriptor is ready for the events or the
// time has passed, and tells which; sleep(descriptors, wait) does the same
// for several at once (a child's pidfd and its message pipe), their revents
// filled in. The keys typed meanwhile are read, and a Ctrl+C among them cuts
// the wait short (BreakTyped), as does a signal that asks the program to end
// (ProgramExit). A device that keeps a character waiting, a child process
// and a print server's connection (its socket, POLLIN or POLLOUT, the time
// it has) are all waited on so, in a loop of such sleeps until done.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>

#include "linux/system/ProgramSignals.h"
#include "linux/system/TerminalOutput.h"
#include "platform/Clock.h"

namespace varno {

class LoopWait;

class EventLoop {
  public:
    // What reads the terminal's input: the keyboard.
    class InputReader {
      public:
        virtual ~InputReader() = default;
        // Whether input is taken now (an entry whose buffer is full leaves
        // it in the terminal until it has room).
        virtual bool takesInput() const = 0;
        // The input is ready (`events` as poll(2) gave them): reads what is
        // there. A terminal that has gone ends the program (ProgramExit).
        virtual void inputReady(short events) = 0;
        // Whether a Ctrl+C waits among the keys read.
        virtual bool breakWaiting() const = 0;
    };

    // Who waits, which decides what a pass serves besides the output and
    // the input.
    enum class Waiter {
        // The screen's waits (keys, pauses, tones): a size change is drawn.
        Screen,
        // A printer's wait while the program runs: no frame is written.
        Printer,
        // A wait at the program's end: only a signal that comes after it
        // began ends it.
        Ending,
    };

    // What woke a pass.
    struct Woken {
        bool input = false;
        bool named = false;
    };

    // The input is read from `input`; the output goes out through `output`.
    EventLoop(const ProgramSignals& signals, TerminalOutput& output, int input = STDIN_FILENO)
        : signals_(signals), output_(output), input_(input) {}

    const ProgramSignals& signals() const { return signals_; }
    TerminalOutput& output() { return output_; }

    void setInputReader(InputReader* reader) { reader_ = reader; }
    // What the screen's waits call after a size change (the display).
    void setSizeFollower(std::function<void()> follow) { followSize_ = std::move(follow); }
    // Whether the terminal shows the program's screen, not the too-small
    // notice; the display says so with each frame.
    void setScreenShows(bool shows) { screenShows_ = shows; }
    bool screenShows() const { return screenShows_; }

    // The most descriptors one wait names.
    static constexpr std::size_t mostNamed = 4;

    // One pass: sleeps in one poll(2) until `deadline` (none: no limit; one
    // passed: a look without sleeping), the input, one of the `named`
    // descriptors ready (their revents are filled in), the output taken or
    // a signal; then serves what came. A signal that asks the program to end
    // throws ProgramExit (for an Ending waiter, only one of the more than
    // `endingsBefore`).
    Woken pass(std::optional<SteadyTime> deadline, Waiter waiter, std::span<pollfd> named = {},
               int endingsBefore = 0);

    // Sends what waits for the terminal until it is all out, `deadline`
    // passes, the terminal has taken nothing for `quiet`, or a signal that
    // asks the program to end comes (one after the call, for an Ending
    // waiter). No frame is made meanwhile.
    void drain(SteadyTime deadline, std::chrono::milliseconds quiet, Waiter waiter);

    // A printer's wait while the program runs.
    LoopWait breakableWait();
    // A wait at the program's end, which may be ending by a signal already.
    LoopWait endingWait();

    // The steady clock the deadlines are on (that of SystemClock).
    static SteadyTime now();

  private:
    friend class LoopWait;
    void endIfAsked(Waiter waiter, int endingsBefore) const;

    const ProgramSignals& signals_;
    TerminalOutput& output_;
    int input_;
    InputReader* reader_ = nullptr;
    std::function<void()> followSize_;
    bool screenShows_ = true;
};

// A wait of the printer backends on the program's loop.
class LoopWait {
  public:
    // Sleeps until `fd` is ready for `events` or `wait` has passed; true when
    // it is ready. `fd` < 0 waits for the time alone. A signal that asks the
    // program to end throws ProgramExit with 128 + its number; a Ctrl+C
    // typed before the wait or during it throws BreakTyped (not in a wait at
    // the program's end, where nothing reads keys any more).
    bool sleep(int fd, short events, std::chrono::milliseconds wait) const;
    // The same for several descriptors (EventLoop::mostNamed at most); how
    // many are ready, their revents filled in.
    std::size_t sleep(std::span<pollfd> descriptors, std::chrono::milliseconds wait) const;
    // Throws ProgramExit if such a signal has come.
    void check() const;

  private:
    friend class EventLoop;
    LoopWait(EventLoop& loop, EventLoop::Waiter waiter, int endingsBefore)
        : loop_(loop), waiter_(waiter), endingsBefore_(endingsBefore) {}

    EventLoop& loop_;
    EventLoop::Waiter waiter_;
    int endingsBefore_;
};

}  // namespace varno
