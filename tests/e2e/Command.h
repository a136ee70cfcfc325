#pragma once
// Running a helper program (tmux, the program itself) and reading what it wrote.
#include <string>
#include <vector>

namespace varno::e2e {

struct CommandResult {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string output;
    std::string errors;
};

// Runs argv[0] (looked up in PATH) with the given extra environment ("NAME=value"),
// standard input from /dev/null; returns once it has ended.
CommandResult runCommand(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment = {});

// Whether a program of this name is on PATH, as runCommand would find it.
bool onPath(const std::string& name);

}  // namespace varno::e2e
