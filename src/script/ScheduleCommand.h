#pragma once
// `varno schedule`: an amortization worked out without the full screen, on
// standard output as the printed report (text), CSV or JSON.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Clock.h"

namespace varno {

// Runs the command with the arguments after its name; returns the exit
// status. Nothing reaches `out` unless the whole schedule can be worked out.
int scheduleCommand(const std::vector<std::string>& arguments, Clock& today, std::FILE* out,
                    std::FILE* err);

}  // namespace varno
