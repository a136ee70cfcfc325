#pragma once
// The keyboard: reads what the terminal sends through ncurses, has the key
// decoder make key texts of it, and sleeps in poll(2) while no key waits.
#include <deque>
#include <string>

#include "console/platform/Clock.h"
#include "console/platform/Keyboard.h"
#include "console/platform/Speaker.h"
#include "console/platform/linux/CursesTerminal.h"
#include "console/platform/linux/KeyDecoder.h"
#include "console/platform/linux/ProgramSignals.h"

namespace varno {

class CursesKeyboard : public Keyboard {
  public:
    CursesKeyboard(KeyDecoder& decoder, CursesTerminal& terminal, Speaker& speaker, Clock& clock,
                   const ProgramSignals& signals);

    // The next key; none while the too-small notice shows (keys are held).
    std::string poll() override;
    // Sleeps until a key can be taken, the deadline passes, the terminal
    // changes size or a signal ends the program.
    bool waitForKey(std::optional<SteadyTime> deadline) override;
    void discardTypeAhead() override;

  private:
    enum class Wake { Input, Timeout, Signal, Hangup };

    // Takes everything the terminal has sent so far; returns how many inputs.
    int readAvailable();
    // A begun escape sequence whose rest did not come in time counts as typed.
    void expireStaleSequence();
    void take(const std::vector<DecodedKey>& decoded);
    bool keyReady() const;
    Wake sleepUntilInput(int timeoutMilliseconds);
    // Every pass of a wait: input, stale sequences, signals.
    void service();

    KeyDecoder& decoder_;
    CursesTerminal& terminal_;
    Speaker& speaker_;
    Clock& clock_;
    const ProgramSignals& signals_;
    std::deque<std::string> keys_;
    SteadyTime lastInputAt_{0};
    int silentWakes_ = 0;
};

}  // namespace varno
