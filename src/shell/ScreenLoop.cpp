#include "shell/ScreenLoop.h"

#include <string>

#include "platform/Failures.h"
#include "screens/amortization/ReportScreens.h"
#include "screens/amortization/ScheduleScreens.h"
#include "screens/amortization/SummaryScreens.h"
#include "screens/amortization/TermsScreens.h"
#include "screens/comparison/ComparisonScreen.h"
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
    Console& console = session.console;
    LoanWorksheet& loan = session.loan;
    switch (entryPoint) {
        case EntryPoint::ColdStart:
            return coldStart(console);
        case EntryPoint::MenuStart:
            return menuStart(loan);
        case EntryPoint::MainMenu:
            return mainMenu(console, session.menuKey);
        case EntryPoint::RunStart:
            return runStart(console, loan);
        case EntryPoint::QuitProgram:
            return quitProgram(console);
        case EntryPoint::TermsStart:
            return termsStart(console, loan);
        case EntryPoint::TermsResume:
            return termsResume(console);
        case EntryPoint::DateEntry:
            return dateEntry(console, loan);
        case EntryPoint::PaymentStep:
            return paymentStep(loan);
        case EntryPoint::SummaryScreen:
            return summaryScreen(console, loan);
        case EntryPoint::SummaryBody:
            return summaryBody(console, loan);
        case EntryPoint::PayoffTooLarge:
            return payoffTooLarge(console);
        case EntryPoint::PayoffAdvice:
            // The advice discards both worksheets, which only the session holds.
            return payoffAdvice(console, [&session] { fullReset(session); });
        case EntryPoint::ReportStart:
            return reportStart(console, loan);
        case EntryPoint::ScheduleStart:
            return scheduleStart(console, loan);
        case EntryPoint::EndSelection:
            return endSelection(console, loan);
        case EntryPoint::ComparisonScreen:
            return comparisonScreen(console, session.comparison, session.menuKey);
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
                // screen in progress and goes back to the loan terms: always on,
                // since a failure before the first schedule would otherwise end
                // the program and lose what the user typed.
                try {
                    next = printerFailureRecovery(console);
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
