/*
 * Chooses the script command by the first argument, and holds the message and exit status for the
 * ways such a command can end, so that a command can return the result of one of these helpers
 * directly.
 */
#include "script/ScriptCommands.h"

#include "platform/Failures.h"
#include "script/CompareCommand.h"
#include "script/ScheduleCommand.h"
#include "shell/CommandLine.h"

namespace varno {

// An empty result means that no script command was named, which differs from a command that ran
// and returned 0.
std::optional<int> runScriptCommand(const std::vector<std::string>& arguments, Clock& today,
                                    std::FILE* out, std::FILE* err) {
    if (arguments.empty()) {
        return std::nullopt;
    }
    // The arguments are not empty here, so begin() + 1 is valid; for a lone command name the rest
    // is empty.
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (arguments.front() == scheduleCommandName) {
        return scheduleCommand(rest, today, out, err);
    }
    if (arguments.front() == compareCommandName) {
        return compareCommand(rest, today, out, err);
    }
    return std::nullopt;
}

int showHelp(std::FILE* out) {
    std::fputs(commandLineHelp().c_str(), out);
    return exitNormal;
}

int refuse(const Refusal& refusal, std::FILE* err) {
    std::fputs(("varno: " + refusal.reason + "\nTry 'varno --help'.\n").c_str(), err);
    return exitUsage;
}

int arithmeticFailure(const std::string& what, std::FILE* err) {
    std::fputs(("varno: arithmetic failure: " + what + "\n").c_str(), err);
    return exitAfterFailureReport;
}

// Call it after the last write: flushed() hands on what is still gathered before it asks the
// stream for errors.
int finishOutput(ScriptOutput& output, std::FILE* err) {
    if (!output.flushed()) {
        std::fputs("varno: standard output could not be written\n", err);
        return exitAfterFailureReport;
    }
    return exitNormal;
}

}  // namespace varno
