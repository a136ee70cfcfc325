#pragma once
// How long the printer backends wait for a printer, a device or the spooler,
// in one place.
#include <chrono>

namespace varno {

// How long one character may take to reach a printer device before it counts
// as not ready.
constexpr std::chrono::milliseconds printerWriteWait{5000};

// How long `lp` has, at a report's end, to take the whole job and end.
constexpr std::chrono::milliseconds spoolerHandOverWait{5000};

// How long the program waits, at its end, for an `lp` whose hand-over a
// signal cut short, the ending of one that does not finish included.
constexpr std::chrono::milliseconds spoolerQuitWait{5000};

// How long `lp` has to end after SIGTERM before it is killed.
constexpr std::chrono::milliseconds spoolerEndGrace{300};

// How often the program looks whether `lp` has ended meanwhile.
constexpr std::chrono::milliseconds spoolerExitPollInterval{10};

}  // namespace varno
