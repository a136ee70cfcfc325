#pragma once
// The string capabilities of the terminal's description, once the terminal
// is set up (CursesSession::open).
namespace varno {

// A capability's string (a standard name such as "smkx", or an extended one
// such as "kLFT5"), or nullptr when the terminal has none.
const char* terminfoString(const char* name);

}  // namespace varno
