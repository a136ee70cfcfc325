#include "shell/ScreenLoop.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "platform/Failures.h"
#include "screens/amortization/ReportScreens.h"
#include "screens/amortization/ScheduleScreens.h"
#include "screens/amortization/SummaryScreens.h"
#include "screens/amortization/TermsScreens.h"
#include "screens/comparison/ComparisonScreen.h"
#include "shell/ShellScreens.h"

namespace varno {

namespace {

// One entry point: its name as a user can quote it, and its handler run on
// what it uses of the session (none for the end of the program).
struct Screen {
    EntryPoint entryPoint;
    const char* name;
    EntryPoint (*run)(Session&);
};

// Every entry point, in the order of the enumeration.
constexpr std::array screens{
    Screen{EntryPoint::ColdStart, "coldStart", [](Session& s) { return coldStart(s.console); }},
    Screen{EntryPoint::MenuStart, "menuStart", [](Session& s) { return menuStart(s.loan); }},
    Screen{EntryPoint::MainMenu, "mainMenu",
           [](Session& s) { return mainMenu(s.console, s.menuKey); }},
    Screen{EntryPoint::RunStart, "runStart",
           [](Session& s) { return runStart(s.console, s.loan); }},
    Screen{EntryPoint::QuitProgram, "quitProgram",
           [](Session& s) { return quitProgram(s.console); }},
    Screen{EntryPoint::TermsStart, "termsStart",
           [](Session& s) { return termsStart(s.console, s.loan); }},
    Screen{EntryPoint::TermsResume, "termsResume",
           [](Session& s) { return termsResume(s.console); }},
    Screen{EntryPoint::DateEntry, "dateEntry",
           [](Session& s) { return dateEntry(s.console, s.loan); }},
    Screen{EntryPoint::PaymentStep, "paymentStep", [](Session& s) { return paymentStep(s.loan); }},
    Screen{EntryPoint::SummaryScreen, "summaryScreen",
           [](Session& s) { return summaryScreen(s.console, s.loan); }},
    Screen{EntryPoint::SummaryBody, "summaryBody",
           [](Session& s) { return summaryBody(s.console, s.loan); }},
    Screen{EntryPoint::PayoffTooLarge, "payoffTooLarge",
           [](Session& s) { return payoffTooLarge(s.console); }},
    // The advice discards both worksheets, which only the session holds.
    Screen{EntryPoint::PayoffAdvice, "payoffAdvice",
           [](Session& s) { return payoffAdvice(s.console, [&s] { fullReset(s); }); }},
    Screen{EntryPoint::ReportStart, "reportStart",
           [](Session& s) { return reportStart(s.console, s.loan); }},
    Screen{EntryPoint::ScheduleStart, "scheduleStart",
           [](Session& s) { return scheduleStart(s.console, s.loan); }},
    Screen{EntryPoint::EndSelection, "endSelection",
           [](Session& s) { return endSelection(s.console, s.loan); }},
    Screen{EntryPoint::ComparisonScreen, "comparisonScreen",
           [](Session& s) { return comparisonScreen(s.console, s.comparison, s.menuKey); }},
    Screen{EntryPoint::ProgramEnd, "programEnd", nullptr},
};

constexpr bool inEnumerationOrder() {
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (static_cast<std::size_t>(screens[i].entryPoint) != i) {
            return false;
        }
    }
    return true;
}
static_assert(inEnumerationOrder() && screens.back().entryPoint == EntryPoint::ProgramEnd,
              "one row per entry point, in the order of the enumeration");

const Screen* screenOf(EntryPoint entryPoint) {
    const auto index = static_cast<std::size_t>(entryPoint);
    return index < screens.size() ? &screens[index] : nullptr;
}

// What standard error is told at the end about an arithmetic failure: the
// screen shows only the recovery's message.
std::string arithmeticFailureNote(const ArithmeticFailure& failure, EntryPoint where) {
    return std::string("arithmetic failure in ") + entryPointName(where) + ": " + failure.what();
}

}  // namespace

const char* entryPointName(EntryPoint entryPoint) {
    const Screen* screen = screenOf(entryPoint);
    return screen != nullptr ? screen->name : "unknown";
}

EntryPoint runEntryPoint(Session& session, EntryPoint entryPoint) {
    const Screen* screen = screenOf(entryPoint);
    if (screen == nullptr || screen->run == nullptr) {
        throw InternalError(std::string("no screen for ") + entryPointName(entryPoint));
    }
    return screen->run(session);
}

int runScreenLoop(Session& session, EntryPoint start) {
    Console& console = session.console;
    EntryPoint next = start;
    try {
        while (next != EntryPoint::ProgramEnd) {
            const EntryPoint current = next;
            try {
                next = runEntryPoint(session, current);
            } catch (const RuntimeFailure& failure) {
                if (const auto* arithmetic = dynamic_cast<const ArithmeticFailure*>(&failure)) {
                    session.failureNotes.push_back(arithmeticFailureNote(*arithmetic, current));
                }
                // Why the printer failed is said at the end too: the screen
                // shows only the recovery's message.
                if (const auto* printer = dynamic_cast<const PrinterFailure*>(&failure);
                    printer != nullptr && !printer->reason().empty()) {
                    session.failureNotes.push_back(printer->reason());
                }
                // Every run-time failure, from the first screen on, abandons the
                // screen in progress and goes back to the loan terms: always on,
                // since a failure before the first schedule would otherwise end
                // the program and lose what the user typed.
                try {
                    next = printerFailureRecovery(console);
                } catch (const RuntimeFailure& recoveryFailure) {
                    console.unhandledFailureReport(recoveryFailure.what(),
                                                   "printerFailureRecovery");
                }
            }
        }
    } catch (const ProgramExit& exit) {
        return exit.status();
    }
    console.showLastScreen();
    return exitNormal;
}

int runProgram(Platform& platform, std::vector<std::string>& failureNotes) {
    Console console(platform);
    Session session(console);
    // The notes are handed on however the program ends, an internal error included.
    try {
        const int status = runScreenLoop(session, EntryPoint::ColdStart);
        failureNotes = std::move(session.failureNotes);
        return status;
    } catch (...) {
        failureNotes = std::move(session.failureNotes);
        throw;
    }
}

}  // namespace varno
