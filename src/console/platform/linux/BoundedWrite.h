#pragma once
// Writing to a printer's file descriptor without ever hanging.
#include <chrono>
#include <string_view>

namespace varno {

// Writes all the bytes to a non-blocking descriptor, waiting at most `wait`
// for it to take them. Returns 0, or the errno of the failure (EAGAIN when
// the time ran out).
int writeWithin(int fd, std::string_view bytes, std::chrono::milliseconds wait);

}  // namespace varno
