#pragma once
#include <string_view>

#include "console/Console.h"

namespace varno {

// What the amortization screens print with, on the screen and on the printer:
// the masks of their amounts, the print answer that sends the run to paper, and
// the few print steps every one of them takes.

// The principal and the calculated payment of the summary and the printed
// heading, and the payoff balance and payment of an accelerated "Begin" line.
inline constexpr const char* amountMask = "#########.##";
// The total cost and total interest, the payoff balance and the additional payment.
inline constexpr const char* totalMask = "###########.##";
// The three amounts of a schedule row and the year totals.
inline constexpr const char* scheduleAmountMask = "########.##";
// The new base payment asked for after the additional payment.
inline constexpr const char* basePaymentMask = "######.##";
// The printed heading's payment with the additional principal, insurance and taxes.
inline constexpr const char* totalPaymentMask = "#######.##";

// Follows a payment that includes insurance and taxes.
inline constexpr const char* escrowSuffix = " ( INCL. INS. & TAXES )";

// The print answer that sends the run to the printer as well as the screen.
inline constexpr double printOnPaperChoice = 1;

// An empty text with a comma: the next print zone (column 15 from column 1), or
// the next line when too little room is left.
void zoneStep(Console& console, Channel channel = Channel::Screen);

// `count` empty texts with a line end each.
void blankLine(Console& console, Channel channel = Channel::Screen, int count = 1);

// The start of a question or a summary line: a blank line, a zone step, and the
// label with no line end, so that the answer or the value follows on its row.
void zoneLabel(Console& console, std::string_view label, Channel channel = Channel::Screen);

// The form feed alone on a printer line: the next printed line starts a new page.
void printFormFeed(Console& console);

}  // namespace varno
