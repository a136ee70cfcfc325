#pragma once
// The program's command line, read before anything else: the options of a
// Linux program (--help, --version) and where printed reports go.
#include <optional>
#include <string>
#include <vector>

namespace varno {

// How the program runs when it is started.
struct ProgramOptions {
    // Printed reports go to this file instead of a printer.
    std::optional<std::string> printTo;
};

// What the command line asks for: the program with its options, or a text on
// one of the standard streams and an exit status.
struct CommandLineOutcome {
    std::optional<ProgramOptions> run;
    // A command for scripts: its name and the arguments after it.
    std::optional<std::vector<std::string>> scriptCommand;
    std::string standardOutput;
    std::string standardError;
    int exitStatus = 0;
};

// Exit status of a command line the program does not understand.
constexpr int exitUsage = 2;

// The commands for scripts, given as the first argument.
inline constexpr const char* scheduleCommandName = "schedule";
inline constexpr const char* compareCommandName = "compare";

// What --help shows: the usage, the options and the commands.
const std::string& commandLineHelp();

// Reads the arguments after the program name, left to right: --help and
// --version answer at once; the first argument not understood is refused. A
// first argument that names a command for scripts hands it all the arguments.
CommandLineOutcome readCommandLine(const std::vector<std::string>& arguments);

}  // namespace varno
