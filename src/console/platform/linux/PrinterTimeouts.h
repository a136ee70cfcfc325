#pragma once
// How long the printer backends wait for a printer, a device or the spooler,
// in one place.
#include <chrono>

namespace varno {

// How long one character may take to reach the printer (a device, or the
// spooler's pipe) before it counts as not ready.
constexpr std::chrono::milliseconds printerWriteWait{5000};

// How long the program waits, at its end, for `lp` to hand the job over.
constexpr std::chrono::milliseconds spoolerFinishWait{30000};

// How often the program looks whether `lp` has ended meanwhile.
constexpr std::chrono::milliseconds spoolerExitPollInterval{10};

// A device that cannot say when it is ready (the parallel port driver) is
// asked again after this long.
constexpr std::chrono::milliseconds deviceRetryInterval{10};

}  // namespace varno
