#pragma once
#include <chrono>

#include "console/Console.h"
#include "screens/EntryPoint.h"
#include "screens/amortization/LoanWorksheet.h"
#include "screens/amortization/ReportPrinting.h"

namespace varno {

// Schedule rows on one printed page before the page break.
constexpr double printedRowsPerPage = 38;
// How long a finished year stays on the screen before it is cleared.
constexpr std::chrono::milliseconds yearPause{700};

// Where the table header goes and in which of its two texts.
enum class HeaderForm {
    ScreenFirst,       // the cleared screen at the start of a schedule
    ScreenRepeated,    // the screen cleared after a year's totals
    PrinterFirst,      // the printer at the start of a schedule
    PrinterPageBreak,  // the printer after each form feed of a page break
};

// Whether the year totals are shown in the middle of a row or at the end.
enum class TotalsCall { FromRow, Closing };

// The column header of the schedule in one of its four forms.
void showTableHeader(Console& console, HeaderForm form);

// The current row on the printer when printing, then on the screen.
void showRow(Console& console, const LoanWorksheet& loan);

// What the year totals decided; the fields it decides on are left to the caller.
struct YearTotalsDecision {
    // The year's screen was cleared away: its principal sum starts again.
    bool yearScreenCleared;
    // The row goes on into the new year; otherwise the schedule ends.
    bool rowHandedBack;
};

// The year's interest and principal totals on the screen (and on paper after a
// December row or once the schedule has stopped), the cleared screen and the
// repeated header when the year leaves a balance, and whether the row goes on.
YearTotalsDecision yearTotals(Console& console, const LoanWorksheet& loan, TotalsCall call);

// The schedule ends after its year totals: the printed page is closed, then the
// selection.
EntryPoint endAfterTotals(Console& console, const LoanWorksheet& loan);

// A form feed and the page-break header on the printer; the page count starts again.
void pageBreak(Console& console, LoanWorksheet& loan);

// Waits for any key under "PRESS ANY KEY TO CONTINUE >>", then the selection.
EntryPoint endPause(Console& console);

}  // namespace varno
