#include "shell/ScreenLoop.h"

#include <string>

#include "amortization/ReportScreens.h"
#include "amortization/ScheduleScreens.h"
#include "amortization/SummaryScreens.h"
#include "amortization/TermsScreens.h"
#include "comparison/ComparisonScreen.h"
#include "console/Failures.h"
#include "shell/ShellScreens.h"

namespace varno {

const char* entryPointName(EntryPoint entryPoint) {
    switch (entryPoint) {
        case EntryPoint::ColdStart:
            return "coldStart";
        case EntryPoint::MenuStart:
            return "menuStart";
        case EntryPoint::MainMenu:
            return "mainMenu";
        case EntryPoint::RunStart:
            return "runStart";
        case EntryPoint::QuitProgram:
            return "quitProgram";
        case EntryPoint::TermsStart:
            return "termsStart";
        case EntryPoint::TermsResume:
            return "termsResume";
        case EntryPoint::DateEntry:
            return "dateEntry";
        case EntryPoint::PaymentStep:
            return "paymentStep";
        case EntryPoint::SummaryScreen:
            return "summaryScreen";
        case EntryPoint::SummaryBody:
            return "summaryBody";
        case EntryPoint::PayoffTooLarge:
            return "payoffTooLarge";
        case EntryPoint::PayoffAdvice:
            return "payoffAdvice";
        case EntryPoint::ReportStart:
            return "reportStart";
        case EntryPoint::ScheduleStart:
            return "scheduleStart";
        case EntryPoint::EndSelection:
            return "endSelection";
        case EntryPoint::ComparisonScreen:
            return "comparisonScreen";
        case EntryPoint::ProgramEnd:
            return "programEnd";
    }
    return "unknown";
}

EntryPoint runEntryPoint(Session& session, EntryPoint entryPoint) {
    switch (entryPoint) {
        case EntryPoint::ColdStart:
            return coldStart(session);
        case EntryPoint::MenuStart:
            return menuStart(session);
        case EntryPoint::MainMenu:
            return mainMenu(session);
        case EntryPoint::RunStart:
            return runStart(session);
        case EntryPoint::QuitProgram:
            return quitProgram(session);
        case EntryPoint::TermsStart:
            return termsStart(session);
        case EntryPoint::TermsResume:
            return termsResume(session);
        case EntryPoint::DateEntry:
            return dateEntry(session);
        case EntryPoint::PaymentStep:
            return paymentStep(session);
        case EntryPoint::SummaryScreen:
            return summaryScreen(session);
        case EntryPoint::SummaryBody:
            return summaryBody(session);
        case EntryPoint::PayoffTooLarge:
            return payoffTooLarge(session);
        case EntryPoint::PayoffAdvice:
            return payoffAdvice(session);
        case EntryPoint::ReportStart:
            return reportStart(session);
        case EntryPoint::ScheduleStart:
            return scheduleStart(session);
        case EntryPoint::EndSelection:
            return endSelection(session);
        case EntryPoint::ComparisonScreen:
            return comparisonScreen(session);
        case EntryPoint::ProgramEnd:
            break;
    }
    throw InternalError(std::string("no screen for ") + entryPointName(entryPoint));
}

int runScreenLoop(Session& session, EntryPoint start) {
    Console& console = session.console;
    EntryPoint next = start;
    try {
        while (next != EntryPoint::ProgramEnd) {
            const EntryPoint current = next;
            try {
                next = runEntryPoint(session, current);
            } catch (const RuntimeFailure&) {
                // Every run-time failure, from the first screen on, abandons the
                // screen in progress and goes back to the loan terms.
                try {
                    next = printerFailureRecovery(session);
                } catch (const RuntimeFailure& failure) {
                    console.unhandledFailureReport(failure.what(), "printerFailureRecovery");
                }
            }
        }
    } catch (const ProgramExit& exit) {
        return exit.status();
    }
    console.showScreen();
    return exitNormal;
}

int runProgram(Platform& platform) {
    Console console(platform);
    Session session(console);
    return runScreenLoop(session, EntryPoint::ColdStart);
}

}  // namespace varno
