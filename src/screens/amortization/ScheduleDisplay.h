#pragma once
#include <chrono>

#include "console/Console.h"
#include "loan/Schedule.h"
#include "screens/EntryPoint.h"
#include "screens/amortization/ReportPrinting.h"

namespace varno {

// How long a finished year stays on the screen before it is cleared.
constexpr std::chrono::milliseconds yearPause{700};

// Where the table header goes and in which of its two texts.
enum class HeaderForm {
    ScreenFirst,       // the cleared screen at the start of a schedule
    ScreenRepeated,    // the screen cleared after a year's totals
    PrinterFirst,      // the printer at the start of a schedule
    PrinterPageBreak,  // the printer after each form feed of a page break
};

// The column header of the schedule in one of its four forms.
void showTableHeader(Console& console, HeaderForm form);

// The row on the printer when printing, then on the screen.
void showRow(Console& console, const ScheduleRowShown& row, bool printed);

// The year's interest and principal totals on the screen (and on paper when
// they say so), then the cleared screen and the repeated header when the year
// leaves a balance.
void showYearTotals(Console& console, const YearTotalsShown& totals);

// The schedule ends after its year totals: the printed page is closed, then the
// selection.
EntryPoint endAfterTotals(Console& console, bool printed);

// A form feed and the page-break header on the printer.
void pageBreak(Console& console);

// Waits for any key under "PRESS ANY KEY TO CONTINUE >>", then the selection.
EntryPoint endPause(Console& console);

}  // namespace varno
