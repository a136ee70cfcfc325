#pragma once
// How long the printer backends wait for a printer, a device or the spooler,
// in one place.
#include <chrono>

namespace varno {

// How long one line (or, on a device, one character) may take to reach the
// printer before it counts as not ready.
constexpr std::chrono::milliseconds printerWriteWait{5000};

// How long the program waits, at its end, for the spooler to take the jobs
// it was handed, the ending of any that do not finish included.
constexpr std::chrono::milliseconds spoolerQuitWait{5000};

// How long `lp` has to end after SIGTERM before it is killed.
constexpr std::chrono::milliseconds spoolerEndGrace{300};

// How often the program looks whether `lp` has ended meanwhile.
constexpr std::chrono::milliseconds spoolerExitPollInterval{10};

}  // namespace varno
