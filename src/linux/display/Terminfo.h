#pragma once
// The terminal's description, read once through terminfo (TerminalSession
// sets it up), and its strings made ready to send.
#include <string>

namespace varno {

// A capability's string (a standard name such as "smkx", or an extended one
// such as "kLFT5"), or nullptr when the terminal has none.
const char* terminfoString(const char* name);
// A boolean capability; false where the description lacks it.
bool terminfoFlag(const char* name);
// A numeric capability, or -1 where the description lacks it.
int terminfoNumber(const char* name);

// The bytes to send for a string of the description, with its padding
// ("$<5>") turned into what the terminal needs at its speed (often nothing).
std::string sendable(const char* value);
// The bytes of a capability by name, empty where the terminal has none.
std::string capability(const char* name);

}  // namespace varno
