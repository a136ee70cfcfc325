#pragma once
// The entry points of the spooler module, which reaches the print scheduler
// through CUPS's library; the program loads it at the first report that goes
// to the spooler, so that the library and the many it links are not loaded
// at every start. C functions found by name: no C++ exception or library
// type crosses between the two.
#include <cstddef>

extern "C" {

// What a wait of the scheduler asks the program between its slices: 0 when
// nothing came, 1 when a Ctrl+C was typed, 2 when a signal asks the program
// to end.
using VarnoSpoolerPending = int(void* context);
// A line for standard error at the end of the program (UTF-8).
using VarnoSpoolerNote = void(void* context, const char* line);
// The line a crash says from now on; NULL for none.
using VarnoSpoolerCrashNotice = void(void* context, const char* line);

struct VarnoSpoolerCalls {
    VarnoSpoolerPending* pending;
    VarnoSpoolerNote* note;
    VarnoSpoolerCrashNotice* crashNotice;
    void* context;
    // How long the whole call may take, and how long the library waits at a
    // time before it asks `pending`.
    long long waitMilliseconds;
    long long sliceMilliseconds;
};

struct VarnoSpoolerOutcome {
    // 1 when the call failed: `kind` is a PrinterFailureKind's number and
    // `reason` says why.
    int failed;
    int kind;
    // What cut the call short (as `pending` says it), or 0.
    int cut;
    char reason[1024];
};

// At a report's start: the destination named (NULL: where lp looks, LPDEST,
// PRINTER, lpoptions' default, the scheduler's) must exist and accept jobs;
// its name is written into `destination`.
using VarnoSpoolerPrepare = void(const VarnoSpoolerCalls* calls, const char* named,
                                 char* destination, std::size_t destinationSize,
                                 VarnoSpoolerOutcome* outcome);

// At its end: the whole report as one job of the destination.
using VarnoSpoolerDeliver = void(const VarnoSpoolerCalls* calls, const char* destination,
                                 const char* title, const char* text, std::size_t textSize,
                                 VarnoSpoolerOutcome* outcome);
}

namespace varno {

inline constexpr const char* spoolerPrepareEntry = "varno_spooler_prepare";
inline constexpr const char* spoolerDeliverEntry = "varno_spooler_deliver";

// The answers of VarnoSpoolerPending.
inline constexpr int spoolerNothingPending = 0;
inline constexpr int spoolerBreakPending = 1;
inline constexpr int spoolerEndingPending = 2;

}  // namespace varno
