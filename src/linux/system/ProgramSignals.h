#pragma once
// The signals of the program: those that ask it to end (SIGTERM, SIGHUP,
// SIGQUIT, SIGINT) and the size changes of the terminal (SIGWINCH) are
// noted and wake its waits through a self-pipe; a crash (SIGSEGV, SIGABRT,
// SIGBUS, SIGFPE, SIGILL ...) and every other signal whose default action
// ends the process (SIGUSR1, SIGALRM, SIGXCPU, the real-time signals ...)
// put the terminal back with write(2) before the signal takes its course; a
// stop puts it back too, and the program sets it again when continued.
#include <termios.h>

#include <string>

namespace varno {

class ProgramSignals {
  public:
    // Makes the self-pipe, ignores SIGPIPE (a printer pipe that breaks is a
    // printer failure) and catches the signals that end the program.
    ProgramSignals();
    // Puts every disposition back as it was.
    ~ProgramSignals();
    ProgramSignals(const ProgramSignals&) = delete;
    ProgramSignals& operator=(const ProgramSignals&) = delete;

    // Once the terminal is set up: SIGWINCH is noted (takeResize) and wakes
    // the waits; a crash or another ending signal writes `reset` to the
    // terminal and restores the terminal settings `shellModes`, then ends the
    // program by the signal's default action (128 + N, a core where it dumps).
    // A stop (SIGTSTP) puts the terminal back the same way
    // first; on SIGCONT the settings `programModes` and the modes of `resume`
    // are set again and the next look finds a size change (the whole screen).
    void watchTerminal(const std::string& reset, const termios& shellModes,
                       const std::string& resume, const termios& programModes);
    // The terminal is back as it was: a crash has nothing to put back.
    void terminalRestored();
    // A line written to standard error (after the terminal is put back) when
    // a crash or another ending signal ends the program while it is set, to
    // say what is lost with it; nullptr takes it away. The text stays in
    // place while it is set.
    static void setCrashNotice(const char* line);

    // Becomes readable when a signal has come; waits poll it with the keyboard.
    int wakeFd() const;
    // Empties the self-pipe.
    void drainWake() const;
    // Whether the terminal changed its size since the last call; any code
    // may ask, at any moment (the flag is set by the handler, kept until taken).
    bool takeResize() const;
    // The signal that asked the program to end, or 0.
    int terminationSignal() const;
    // How many signals that ask the program to end have come, so that a wait
    // can tell whether one came while it waited.
    int terminationCount() const;
    // Ends the program (ProgramExit with 128 + the signal) once such a signal came.
    void checkTermination() const;
};

}  // namespace varno
