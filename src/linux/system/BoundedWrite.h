#pragma once
// Writing all of a text to a file descriptor: at once where it blocks, or
// within a time on a printer's descriptor that must never hang.
#include <chrono>
#include <string_view>

#include "linux/system/EventLoop.h"

namespace varno {

// A descriptor that cannot say when it is ready (the parallel port driver)
// is tried again after this long.
constexpr std::chrono::milliseconds notReadyRetryInterval{10};

// Writes all the bytes to a blocking descriptor, again after a signal.
// Returns 0, or the errno of the failure (EIO where nothing was taken).
int writeAll(int fd, std::string_view bytes);

// Writes all the bytes to a non-blocking descriptor, waiting at most `wait`
// for it to take them. Returns 0, or the errno of the failure (EAGAIN when
// the time ran out). The waits are those of `signals`: a signal that asks
// the program to end cuts them short (ProgramExit), and so does a Ctrl+C
// (BreakTyped): the bytes not yet taken are then not written.
int writeWithin(int fd, std::string_view bytes, std::chrono::milliseconds wait,
                const LoopWait& signals);

}  // namespace varno
