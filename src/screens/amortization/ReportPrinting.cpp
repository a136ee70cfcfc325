/*
 * Builds the report's print steps from Console::printText, mostly with empty texts whose separator
 * alone moves the position.
 */
#include "screens/amortization/ReportPrinting.h"

namespace varno {

namespace {

// The control character that makes the printer start a new page.
constexpr std::string_view formFeed = "\f";

}  // namespace

void zoneStep(Console& console, Channel channel) {
    console.printText(channel, "", Separator::Comma);
}

void blankLine(Console& console, Channel channel, int count) {
    // A count of zero or less prints nothing.
    for (int i = 0; i < count; ++i) {
        console.printText(channel, "", Separator::Newline);
    }
}

void zoneLabel(Console& console, std::string_view label, Channel channel) {
    // The line end comes first so that the zone step counts from column 1.
    blankLine(console, channel);
    zoneStep(console, channel);
    console.printText(channel, label, Separator::Semicolon);
}

void printFormFeed(Console& console) {
    console.printText(Channel::Printer, formFeed, Separator::Newline);
}

}  // namespace varno
