#pragma once
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "screens/EntryPoint.h"
#include "shell/Session.h"

namespace varno {

// The screen's name as a user can quote it, such as "mainMenu".
const char* entryPointName(EntryPoint entryPoint);

// Runs the handler of one entry point on what it uses of the session and
// returns the next.
EntryPoint runEntryPoint(Session& session, EntryPoint entryPoint);

// Runs the screens from the given entry point until the program ends, sending
// every run-time failure to the recovery and noting each arithmetic failure in
// the session. Returns the exit status.
int runScreenLoop(Session& session, EntryPoint start);

// The whole program on the given platform, from the cold start to its end.
// Returns the exit status; `failureNotes` receives a line for each arithmetic
// or printer failure, which the screen showed only as the recovery's message, to be told
// on standard error once the terminal is restored.
int runProgram(Platform& platform, std::vector<std::string>& failureNotes);

}  // namespace varno
