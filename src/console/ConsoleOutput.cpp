#include <cmath>

#include "console/Console.h"
#include "numbers/NumberRendering.h"
#include "platform/Failures.h"

namespace varno {

PrintSink& Console::sink(Channel channel) {
    if (channel == Channel::Printer) {
        return printer_;
    }
    return screenSink_;
}

// Handing a report over can take a while (a spooler that is slow to take
// it), so the screen shows what the program has drawn before it. A Ctrl+C
// typed while the printer waits is the break.
void Console::endPrintJob() {
    if (!printer_.open()) {
        return;
    }
    showScreen();
    try {
        printer_.endReport();
    } catch (const BreakTyped&) {
        breakProgram();
    }
}

void Console::printItem(Channel channel, std::string_view item, bool roomCheck,
                        Separator separator) {
    PrintSink& out = sink(channel);
    // A Ctrl+C typed while the printer keeps a character waiting is the break:
    // the printer gives up the character and the program ends.
    try {
        const int length = static_cast<int>(item.size());
        if (roomCheck && out.usedWidth() > 0 && lineWidth - out.usedWidth() < length) {
            out.lineEnd();
        }
        out.write(item);
        switch (separator) {
            case Separator::Semicolon:
                break;
            case Separator::Newline:
                out.lineEnd();
                break;
            case Separator::Comma: {
                const int used = out.usedWidth();
                const int blanks = printZoneWidth - used % printZoneWidth;
                // The zone at column 71 is never used: from column 57 on the line ends.
                if (lineWidth - used < blanks + printZoneWidth) {
                    out.lineEnd();
                } else {
                    out.writeBlanks(blanks);
                }
                break;
            }
        }
    } catch (const BreakTyped&) {
        breakProgram();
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
