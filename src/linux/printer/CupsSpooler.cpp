/*
 * Hands finished reports to the print spooler through two functions looked up in a module at run
 * time. A report takes two calls in order: prepare() has the module find a destination and keeps
 * its name, then deliver() passes that name on with the report's title and text. Both run through
 * callModule, which lends the module callbacks into the program for the length of one call and
 * turns what comes back into a PrinterOutcome.
 */
#include "linux/printer/CupsSpooler.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "linux/printer/ProgramModule.h"

namespace varno {

struct SpoolerEntries {
    VarnoSpoolerPrepare* prepare;
    VarnoSpoolerDeliver* deliver;
};

namespace {

// The module's entry points, loading it the first time; null, with `why`
// set, when it cannot be loaded or lacks one. Never unloaded: CUPS's
// library keeps what it set up until the process ends.
const SpoolerEntries* loadSpooler(const std::string& path, std::string& why) {
    // Only a successful load is entered here, so after a failure the next call tries again. Map
    // elements stay where they are when others are added, so the pointers returned remain good.
    static std::map<std::string, SpoolerEntries> loaded;
    if (const auto known = loaded.find(path); known != loaded.end()) {
        return &known->second;
    }
    const std::vector<void*> entries = programModuleEntries(
        path, "the spooler module", {spoolerPrepareEntry, spoolerDeliverEntry}, why);
    if (entries.empty()) {
        return nullptr;
    }
    // The entries come in the order their names were asked for above: prepare first, deliver
    // second. Changing one order without the other would call the wrong function.
    const SpoolerEntries found{reinterpret_cast<VarnoSpoolerPrepare*>(entries[0]),
                               reinterpret_cast<VarnoSpoolerDeliver*>(entries[1])};
    return &loaded.emplace(path, found).first->second;
}

// The destination the user named for lp, if any: LPDEST, else PRINTER
// (but not PRINTER=lp, which some systems set for the line printer).
std::string namedDestination() {
    if (const char* name = std::getenv("LPDEST"); name != nullptr && *name != '\0') {
        return name;
    }
    if (const char* name = std::getenv("PRINTER");
        name != nullptr && *name != '\0' && std::strcmp(name, "lp") != 0) {
        return name;
    }
    return {};
}

// What the module's calls reach of the program during one call.
struct CallContext {
    PrinterInterrupts& interrupts;
    PrintingNotes& notes;
    const CupsSpooler::CrashNotice& notice;
};

int pendingCut(void* context) {
    switch (static_cast<CallContext*>(context)->interrupts.pending()) {
        case WaitCut::None:
            return spoolerNothingPending;
        case WaitCut::Break:
            return spoolerBreakPending;
        case WaitCut::Ending:
            return spoolerEndingPending;
    }
    // Reached only for a value none of the cases names, which then counts as nothing pending.
    return spoolerNothingPending;
}

void addNote(void* context, const char* line) {
    static_cast<CallContext*>(context)->notes.emplace_back(line);
}

void setCrashNotice(void* context, const char* line) {
    // The notice is empty unless the constructor was given one, and calling an empty std::function
    // throws. A null line is passed on, since it takes the notice away.
    if (const auto& notice = static_cast<CallContext*>(context)->notice) {
        notice(line);
    }
}

PrinterOutcome problemOf(const VarnoSpoolerOutcome& outcome) {
    if (outcome.failed == 0) {
        return std::nullopt;
    }
    // The number is cast as it stands, so the module has to number its failures as
    // PrinterFailureKind does.
    return PrinterProblem{static_cast<PrinterFailureKind>(outcome.kind), outcome.reason};
}

}  // namespace

std::string spoolerModuleBesideProgram() {
    return moduleBesideProgram(VARNO_SPOOLER_MODULE_FROM_PROGRAM, VARNO_SPOOLER_MODULE_INSTALLED);
}

template <typename Call>
PrinterOutcome CupsSpooler::callModule(PrintingNotes& notes, std::chrono::milliseconds wait,
                                       const Call& call) {
    std::string why;
    const SpoolerEntries* spooler = loadSpooler(module_, why);
    if (spooler == nullptr) {
        return PrinterProblem{PrinterFailureKind::DeviceUnavailable,
                              "the print spooler cannot be reached: " + why};
    }
    CallContext context{interrupts_, notes, notice_};
    // The table and the context it points to live on this stack frame, so the module may use them
    // only until its call returns. Both times cross over as plain counts of milliseconds.
    const VarnoSpoolerCalls calls{pendingCut, addNote,      setCrashNotice,
                                  &context,   wait.count(), waits_.slice.count()};
    VarnoSpoolerOutcome outcome{};
    call(*spooler, calls, outcome);
    // A cut is raised again on the program's side before the outcome is returned, so the caller
    // gets both. Any cut other than a break is raised as an ending.
    if (outcome.cut != spoolerNothingPending) {
        interrupts_.raise(outcome.cut == spoolerBreakPending ? WaitCut::Break : WaitCut::Ending);
    }
    return problemOf(outcome);
}

PrinterOutcome CupsSpooler::prepare(PrintingNotes& notes) {
    const std::string named = namedDestination();
    char found[256] = "";
    PrinterOutcome problem =
        callModule(notes, ending_ ? waits_.quit : waits_.check,
                   [&](const SpoolerEntries& spooler, const VarnoSpoolerCalls& calls,
                       VarnoSpoolerOutcome& outcome) {
                       spooler.prepare(&calls, named.empty() ? nullptr : named.c_str(), found,
                                       sizeof found, &outcome);
                   });
    // Assigned whether or not the call succeeded, so the name found for an earlier report is not
    // kept.
    destination_ = found;
    return problem;
}

PrinterOutcome CupsSpooler::deliver(const WholeReport& report, PrintingNotes& notes) {
    // The copy gives the title the terminating null that c_str() needs to promise; the text goes
    // with its length instead.
    const std::string title(report.title);
    return callModule(notes, ending_ ? waits_.quit : waits_.handOver,
                      [&](const SpoolerEntries& spooler, const VarnoSpoolerCalls& calls,
                          VarnoSpoolerOutcome& outcome) {
                          spooler.deliver(&calls, destination_.c_str(), title.c_str(),
                                          report.text.data(), report.text.size(), &outcome);
                      });
}

}  // namespace varno
