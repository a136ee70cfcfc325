#pragma once
// The keyboard: reads the bytes the terminal sends from standard input, has
// the key decoder make key texts of them, and sleeps in poll(2) while no key
// waits. Size changes of the terminal, noted by the signal handler, are
// passed on to the display on the way.
#include <deque>
#include <string>

#include "console/KeyDecoder.h"
#include "console/platform/Clock.h"
#include "console/platform/Keyboard.h"
#include "console/platform/Speaker.h"
#include "console/platform/linux/CursesTerminal.h"
#include "console/platform/linux/ProgramSignals.h"

namespace varno {

class TerminalKeyboard : public Keyboard {
  public:
    TerminalKeyboard(KeyDecoder& decoder, CursesTerminal& terminal, Speaker& speaker, Clock& clock,
                     const ProgramSignals& signals);

    // The next key; none while the too-small notice shows (keys are held).
    std::string poll() override;
    // Sleeps until a key can be taken, the deadline passes, the terminal
    // changes size or a signal ends the program.
    bool waitForKey(std::optional<SteadyTime> deadline) override;
    void discardTypeAhead() override;

  private:
    enum class Wake { Input, Timeout, Signal, Hangup };

    // Takes every byte the terminal has sent so far; returns how many.
    int readAvailable();
    void take(const std::vector<DecodedKey>& decoded);
    bool keyReady() const;
    Wake sleepUntilInput(int timeoutMilliseconds);
    // Every pass of a wait: a size change, input, begun sequences whose time
    // ran out, signals.
    void service();

    KeyDecoder& decoder_;
    CursesTerminal& terminal_;
    Speaker& speaker_;
    Clock& clock_;
    const ProgramSignals& signals_;
    std::deque<std::string> keys_;
    int silentWakes_ = 0;
};

}  // namespace varno
