// VARNO on a Linux terminal: checks that there is a terminal, sets it up,
// runs the program and always puts the terminal back as it was.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "linux/LinuxPlatform.h"
#include "linux/display/TerminalSession.h"
#include "linux/system/EventLoop.h"
#include "linux/system/ProgramSignals.h"
#include "linux/system/SystemClock.h"
#include "linux/system/TerminalOutput.h"
#include "platform/Failures.h"
#include "script/ScriptCommands.h"
#include "shell/CommandLine.h"
#include "shell/ScreenLoop.h"

namespace {

// A fault in the program itself (EX_SOFTWARE).
constexpr int exitInternalError = 70;

void complain(const std::string& message) {
    std::fputs(("varno: " + message + "\n").c_str(), stderr);
}

}  // namespace

int main(int argc, char** argv) {
    // The options come first, so that --help and --version need no terminal.
    const varno::CommandLineOutcome commandLine =
        varno::readCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    // A command for scripts needs no terminal either.
    if (commandLine.scriptCommand) {
        varno::SystemClock clock;
        return varno::runScriptCommand(*commandLine.scriptCommand, clock, stdout, stderr)
            .value_or(varno::exitUsage);
    }
    if (!commandLine.run) {
        std::fputs(commandLine.standardOutput.c_str(), stdout);
        std::fputs(commandLine.standardError.c_str(), stderr);
        return commandLine.exitStatus;
    }

    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        complain("needs an interactive terminal");
        return varno::exitCannotStart;
    }

    varno::ProgramSignals signals;
    // The terminal's bytes go out on a descriptor that never blocks.
    const varno::PrivateOutput output = varno::openPrivateOutput(STDOUT_FILENO);
    varno::TerminalOutput terminalOutput(output.fd);
    varno::EventLoop loop(signals, terminalOutput);
    varno::TerminalSession session(loop);
    if (auto problem = session.open()) {
        varno::closePrivateOutput(output, STDOUT_FILENO);
        complain(*problem);
        return varno::exitCannotStart;
    }
    signals.watchTerminal(session.resetSequence(), session.shellModes(), session.resumeSequence(),
                          session.programModes(), output.fd);

    int status = varno::exitNormal;
    std::string failure;
    std::vector<std::string> printingProblems;
    std::vector<std::string> failureNotes;
    {
        varno::LinuxPlatform platform(session,
                                      varno::systemPrinterSettings(commandLine.run->printTo));
        try {
            status = varno::runProgram(platform.platform(), failureNotes);
        } catch (const varno::ProgramExit& exit) {
            status = exit.status();
        } catch (const varno::InternalError& error) {
            failure = std::string("internal error: ") + error.what();
            status = exitInternalError;
        } catch (const std::exception& error) {
            failure = error.what();
            status = exitInternalError;
        } catch (...) {
            failure = "internal error: an unknown exception";
            status = exitInternalError;
        }
        session.restore();
        signals.terminalRestored();
        // A report still being printed when the program ends otherwise than
        // normally was cut off: it is cancelled.
        printingProblems = platform.finishPrinting(status != varno::exitNormal);
    }
    varno::closePrivateOutput(output, STDOUT_FILENO);
    signals.endWithTheProcess();
    // A signal that came while the program ended ends it as that signal.
    signals.drainWake();
    if (const int signal = signals.terminationSignal(); signal != 0) {
        status = varno::exitStatusForSignal(signal);
    }

    if (!failure.empty()) {
        complain(failure);
    }
    // Each line once: a printer that fails the same way at every report says so once.
    std::vector<std::string> said;
    for (std::vector<std::string>* lines : {&failureNotes, &printingProblems}) {
        for (const std::string& line : *lines) {
            if (std::find(said.begin(), said.end(), line) == said.end()) {
                said.push_back(line);
                complain(line);
            }
        }
    }
    return status;
}
