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
    std::string standardOutput;
    std::string standardError;
    int exitStatus = 0;
};

// Exit status of a command line the program does not understand.
constexpr int exitUsage = 2;

// Reads the arguments after the program name, left to right: --help and
// --version answer at once; the first argument not understood is refused.
CommandLineOutcome readCommandLine(const std::vector<std::string>& arguments);

}  // namespace varno
