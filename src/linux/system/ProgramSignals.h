#pragma once
// The signals of the program: those that ask it to end (SIGTERM, SIGHUP,
// SIGQUIT, SIGINT, and every other signal whose default action ends the
// process: SIGUSR1, SIGALRM, SIGXCPU, the real-time signals ...) and the
// size changes of the terminal (SIGWINCH) are held back and queued on one
// descriptor that wakes the program's waits (signalfd); a crash (SIGSEGV,
// SIGABRT, SIGBUS, SIGFPE, SIGILL ...) puts the terminal back with write(2)
// before the signal takes its course; a stop puts it back too, and the
// program sets it again when continued.
#include <termios.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace varno {

class ProgramSignals {
  public:
    // Ignores SIGPIPE (a printer pipe that breaks is a printer failure) and
    // queues the signals that ask the program to end and the size changes.
    // The signals queued are held back in every thread made after; a child
    // process must clear its mask before it runs another program.
    ProgramSignals();
    // Puts every disposition back as it was, unless the process ends with it.
    ~ProgramSignals();
    ProgramSignals(const ProgramSignals&) = delete;
    ProgramSignals& operator=(const ProgramSignals&) = delete;

    // Once the terminal is set up: a crash writes `reset` to the terminal and
    // restores the terminal settings `shellModes`, then ends the program by
    // the signal's default action (128 + N, a core where it dumps).
    // A stop (SIGTSTP) puts the terminal back the same way
    // first; on SIGCONT the settings `programModes` and the modes of `resume`
    // are set again and the next look finds a size change (the whole screen).
    // The terminal's bytes go to `output` (a descriptor that never blocks:
    // what the terminal does not take at once is lost).
    void watchTerminal(const std::string& reset, const termios& shellModes,
                       const std::string& resume, const termios& programModes,
                       int output = STDOUT_FILENO);
    // The bytes that leave the program's screen, once a size change moved
    // the bottom row: kept in place of those given before, in a way the
    // handlers never see half done.
    void updateReset(std::string_view reset) const;
    // The bytes kept to leave the program's screen, which the normal end
    // sends as the handlers do.
    std::string_view reset() const;
    // The terminal is back as it was: a crash has nothing to put back.
    void terminalRestored();
    // The process ends when this object does: the dispositions need not be
    // put back one by one.
    void endWithTheProcess() { endsWithTheProcess_ = true; }
    // A line written to standard error (after the terminal is put back) when
    // a crash ends the program while it is set, to
    // say what is lost with it; nullptr takes it away. The text stays in
    // place while it is set.
    static void setCrashNotice(const char* line);

    // Becomes readable when a signal has come; waits poll it with the keyboard.
    int wakeFd() const;
    // Takes what came on it: the flags below are set from it.
    void drainWake() const;
    // Whether the terminal changed its size since the last call; any code
    // may ask, at any moment (the flag is kept until taken; a size change
    // counts once a wait has taken it, or drainWake).
    bool takeResize() const;
    // The signal that asked the program to end, or 0 (as taken by drainWake).
    int terminationSignal() const;
    // How many signals that ask the program to end have come, so that a wait
    // can tell whether one came while it waited.
    int terminationCount() const;
    // Ends the program (ProgramExit with 128 + the signal) once such a signal came.
    void checkTermination() const;

  private:
    bool endsWithTheProcess_ = false;
};

}  // namespace varno
