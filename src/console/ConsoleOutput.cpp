#include <cmath>

#include "console/Console.h"
#include "numbers/NumberRendering.h"
#include "platform/Failures.h"

namespace varno {

int Console::usedWidth(Channel channel) const {
    return channel == Channel::Screen ? screen_.usedWidth() : printerColumn_;
}

// A Ctrl+C typed while the printer keeps a character waiting is the break:
// the printer gives up the character and the program ends.
void Console::sendToPrinter(std::uint8_t byte) {
    try {
        sendToOpenPrinter(byte);
    } catch (const BreakTyped&) {
        breakProgram();
    }
}

void Console::sendToOpenPrinter(std::uint8_t byte) {
    if (!printerOpen_) {
        // A closed printer channel always stands at column 0: every way of
        // closing it starts the next job at the start of a line.
        if (auto failure = platform_.printer.open(printJobName_)) {
            throw PrinterFailure(*failure);
        }
        printerOpen_ = true;
    }
    if (auto failure = platform_.printer.send(byte)) {
        // The next character opens the printer again, so that a printer
        // switched on after a failure works without restarting the program;
        // its job starts at the start of a line.
        platform_.printer.close();
        printerOpen_ = false;
        printerColumn_ = 0;
        throw PrinterFailure(*failure);
    }
}

// Handing a report over can take a while (a spooler that is slow to take
// it), so the screen shows what the program has drawn before it.
void Console::endPrintJob() {
    if (!printerOpen_) {
        return;
    }
    showScreen();
    printerOpen_ = false;
    printerColumn_ = 0;
    std::optional<PrinterFailureKind> failure;
    try {
        failure = platform_.printer.endJob();
    } catch (const BreakTyped&) {
        breakProgram();
    }
    if (failure) {
        platform_.printer.close();
        throw PrinterFailure(*failure);
    }
}

void Console::writeChar(Channel channel, std::uint8_t code) {
    if (channel == Channel::Screen) {
        screen_.writeChar(code);
        return;
    }
    sendToPrinter(code);
    if (code == '\r') {
        printerColumn_ = 0;
    } else if (code >= ' ') {
        ++printerColumn_;
        // A printable character that fills the line ends it at once.
        if (printerColumn_ == lineWidth) {
            lineEnd(Channel::Printer);
        }
    }
}

void Console::lineEnd(Channel channel) {
    if (channel == Channel::Screen) {
        screen_.lineEnd();
        return;
    }
    // The carriage return starts the line even when the line feed then fails.
    sendToPrinter('\r');
    printerColumn_ = 0;
    sendToPrinter('\n');
}

void Console::printItem(Channel channel, std::string_view item, bool roomCheck,
                        Separator separator) {
    const int length = static_cast<int>(item.size());
    if (roomCheck) {
        const int used = usedWidth(channel);
        if (used > 0 && lineWidth - used < length) {
            lineEnd(channel);
        }
    }
    // The screen takes the item as one run of text; the printer a byte at a time.
    if (channel == Channel::Screen) {
        screen_.writeText(item);
    } else {
        for (char c : item) {
            writeChar(channel, static_cast<std::uint8_t>(c));
        }
    }
    switch (separator) {
        case Separator::Semicolon:
            break;
        case Separator::Newline:
            lineEnd(channel);
            break;
        case Separator::Comma: {
            const int used = usedWidth(channel);
            const int blanks = printZoneWidth - used % printZoneWidth;
            // The zone at column 71 is never used: from column 57 on the line ends.
            if (lineWidth - used < blanks + printZoneWidth) {
                lineEnd(channel);
            } else if (channel == Channel::Screen) {
                screen_.writeBlanks(blanks);
            } else {
                for (int i = 0; i < blanks; ++i) {
                    writeChar(channel, ' ');
                }
            }
            break;
        }
    }
}

void Console::printText(Channel channel, std::string_view text, Separator separator) {
    printItem(channel, text, true, separator);
}

void Console::printNumber(Channel channel, double value, Separator separator) {
    printItem(channel, plainRendering(value) + " ", true, separator);
}

void Console::printMasked(Channel channel, std::string_view mask, double value,
                          Separator separator) {
    printItem(channel, maskRendering(value, mask), false, separator);
}

void Console::tabTo(int column) {
    const int target = (std::max(column, 1) - 1) % lineWidth;
    const int used = screen_.usedWidth();
    int blanks = target - used;
    if (target < used) {
        screen_.lineEnd();
        blanks = target;
    }
    for (int i = 0; i < blanks; ++i) {
        screen_.writeChar(' ');
    }
}

// The screen stands while the tone plays out. A Ctrl+C typed meanwhile waits
// its turn among the keys: the entry or the poll after the tone meets it.
void Console::waitForTone() {
    const SteadyTime now = platform_.clock.steadyNow();
    if (now < toneEndsAt_) {
        showScreen();
        platform_.keyboard.pauseUntil(toneEndsAt_, BreakInPause::WaitsItsTurn);
    }
}

void Console::beep() {
    waitForTone();
    platform_.speaker.bell();
}

void Console::tone(int frequencyHz, int clockTicks) {
    waitForTone();
    const auto length =
        std::chrono::milliseconds(std::lround(clockTicks * 1000.0 / clockTicksPerSecond));
    platform_.speaker.startTone(frequencyHz, length);
    toneEndsAt_ = platform_.clock.steadyNow() + length;
}

// The screen stands for the whole length, as the program goes on only after
// it; keys typed meanwhile are kept, and a Ctrl+C ends the pause with the break.
void Console::pause(std::chrono::milliseconds length) {
    showScreen();
    if (platform_.keyboard.pauseUntil(platform_.clock.steadyNow() + length,
                                      BreakInPause::EndsPause)) {
        breakProgram();
    }
}

}  // namespace varno
