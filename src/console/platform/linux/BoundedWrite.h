#pragma once
// Writing to a printer's file descriptor without ever hanging.
#include <chrono>
#include <string_view>

#include "console/platform/linux/SignalWait.h"

namespace varno {

// Writes all the bytes to a non-blocking descriptor, waiting at most `wait`
// for it to take them. Returns 0, or the errno of the failure (EAGAIN when
// the time ran out). A signal that asks the program to end cuts the wait
// short (ProgramExit).
int writeWithin(int fd, std::string_view bytes, std::chrono::milliseconds wait,
                const SignalWait& signals);

}  // namespace varno
