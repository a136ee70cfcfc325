#pragma once

namespace varno {

// The screens of the program: each runs its steps and names the next one.
enum class EntryPoint {
    ColdStart,
    MenuStart,
    MainMenu,
    RunStart,
    QuitProgram,
    TermsStart,
    TermsResume,
    DateEntry,
    PaymentStep,
    SummaryScreen,
    SummaryBody,
    PayoffTooLarge,
    PayoffAdvice,
    ReportStart,
    ScheduleStart,
    EndSelection,
    ComparisonScreen,
    // Not a screen: the program has ended normally.
    ProgramEnd,
};

// The screen's name as a user can quote it, such as "mainMenu".
const char* entryPointName(EntryPoint entryPoint);

}  // namespace varno
