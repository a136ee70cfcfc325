#pragma once
// The commands for scripts, `varno schedule` and `varno compare`, and what they
// share: the refusal of a command line, the report of an arithmetic failure,
// the end of the output.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "script/ScriptOptions.h"
#include "script/ScriptOutput.h"

namespace varno {

// Runs the command named by the first argument, if it is one, with the rest;
// returns its exit status. Nothing for any other first argument.
std::optional<int> runScriptCommand(const std::vector<std::string>& arguments, Clock& today,
                                    std::FILE* out, std::FILE* err);

// The program's help on standard output; exit status 0.
int showHelp(std::FILE* out);
// The command line is refused: why, and where help is; exit status 2.
int refuse(const Refusal& refusal, std::FILE* err);
// The loan cannot be worked out; exit status 1.
int arithmeticFailure(const std::string& what, std::FILE* err);
// The output reached standard output whole (0), or it could not be written (1).
int finishOutput(ScriptOutput& output, std::FILE* err);

}  // namespace varno
