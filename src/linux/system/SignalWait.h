#pragma once
// The waits of the printer backends, cut short by a signal that asks the
// program to end: they sleep on the signals' self-pipe beside what they wait
// for. While the program runs, a Ctrl+C cuts them short too.
#include <chrono>
#include <functional>
#include <utility>

#include "linux/system/ProgramSignals.h"

namespace varno {

// Tells whether a Ctrl+C has been typed (reading what the keyboard has
// been sent meanwhile); empty where nothing watches the keyboard. The
// keyboard hands it down to the printer, which knows nothing of keys.
using BreakCheck = std::function<bool()>;

class SignalWait {
  public:
    // While the program runs: every signal that asked it to end, even one
    // that came before the wait, cuts it short; so does a Ctrl+C that
    // `breakCheck` finds, typed before the wait or during it.
    explicit SignalWait(const ProgramSignals& signals, BreakCheck breakCheck = {})
        : signals_(signals), breakCheck_(std::move(breakCheck)) {}
    // At the end of the program, which may be ending by a signal already:
    // only one that comes after this moment cuts a wait short.
    static SignalWait fromNow(const ProgramSignals& signals) {
        SignalWait wait(signals);
        wait.countBefore_ = signals.terminationCount();
        return wait;
    }

    // Sleeps until `fd` is ready for `events` or `wait` has passed; true when
    // it is ready. `fd` < 0 waits for the time alone. A signal that asks the
    // program to end throws ProgramExit with 128 + its number; a Ctrl+C
    // found after the sleep throws BreakTyped.
    bool sleep(int fd, short events, std::chrono::milliseconds wait) const;

    // Throws ProgramExit if such a signal has come.
    void check() const;

  private:
    const ProgramSignals& signals_;
    BreakCheck breakCheck_;
    int countBefore_ = 0;
};

}  // namespace varno
