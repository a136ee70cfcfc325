#pragma once
// How long the printer backends wait for a printer, a device or the spooler,
// in one place.
#include <chrono>

namespace varno {

// How long one character may take to reach a printer device before it counts
// as not ready.
constexpr std::chrono::milliseconds printerWriteWait{5000};

// How long the print scheduler has, at a report's start, to say whether its
// destination takes reports.
constexpr std::chrono::milliseconds spoolerCheckWait{5000};

// How long the print scheduler has, at a report's end, to take the whole
// report and answer.
constexpr std::chrono::milliseconds spoolerHandOverWait{5000};

// How long the program waits, at its end, for the scheduler to take a report
// complete then.
constexpr std::chrono::milliseconds spoolerQuitWait{5000};

// How long the spooler's library waits at a time before the program looks
// for a Ctrl+C, an ending signal and the time left.
constexpr std::chrono::milliseconds spoolerWaitSlice{50};

}  // namespace varno
