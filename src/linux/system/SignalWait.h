#pragma once
// The waits of the printer backends, cut short by a signal that asks the
// program to end: they sleep on the signals' self-pipe beside what they wait
// for.
#include <chrono>

#include "linux/system/ProgramSignals.h"

namespace varno {

class SignalWait {
  public:
    // While the program runs: every signal that asked it to end, even one
    // that came before the wait, cuts it short.
    explicit SignalWait(const ProgramSignals& signals) : signals_(signals) {}
    // At the end of the program, which may be ending by a signal already:
    // only one that comes after this moment cuts a wait short.
    static SignalWait fromNow(const ProgramSignals& signals) {
        SignalWait wait(signals);
        wait.countBefore_ = signals.terminationCount();
        return wait;
    }

    // Sleeps until `fd` is ready for `events` or `wait` has passed; true when
    // it is ready. `fd` < 0 waits for the time alone. A signal that asks the
    // program to end throws ProgramExit with 128 + its number.
    bool sleep(int fd, short events, std::chrono::milliseconds wait) const;

    // Throws ProgramExit if such a signal has come.
    void check() const;

  private:
    const ProgramSignals& signals_;
    int countBefore_ = 0;
};

}  // namespace varno
