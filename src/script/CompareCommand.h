#pragma once
// `varno compare`: the early payoff comparison without the full screen, on
// standard output as the result screen shows it (text), CSV or JSON.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace varno {

// Runs the command with the arguments after its name; returns the exit status.
int compareCommand(const std::vector<std::string>& arguments, Clock& today, std::FILE* out,
                   std::FILE* err);

}  // namespace varno
