/*
 * Gives test output a readable word for each entry point instead of a bare enum value.
 * entryPointName maps the value to a fixed string, and PrintTo streams that string when GoogleTest
 * prints an EntryPoint.
 */
#pragma once
// Entry points in test failure messages and case names by their names.
#include <ostream>

#include "screens/EntryPoint.h"

namespace varno {

// The switch has no default, so a compiler that checks enum switches can point out an enumerator
// added without a name here. The result is a string literal, so the pointer stays valid and
// nothing has to free it.
inline const char* entryPointName(EntryPoint entry) {
    switch (entry) {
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
            return "(program end)";
    }
    return "(no entry point)";
}

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// EntryPoint.
inline void PrintTo(EntryPoint entry, std::ostream* out) {
    *out << entryPointName(entry);
}

}  // namespace varno
