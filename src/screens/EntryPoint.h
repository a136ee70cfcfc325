#pragma once
// The one shell header the screens' modules include; it includes nothing, so
// that a screen can name the next screen without seeing the shell.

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

}  // namespace varno
