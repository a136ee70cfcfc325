#include "console/PrintSink.h"

#include "console/Console.h"
#include "platform/Failures.h"

namespace varno {

void PrinterChannel::fail(PrinterProblem problem) {
    // The next character opens the printer again, so that a printer
    // switched on after a failure works without restarting the program;
    // its report starts at the start of a line.
    port_.close();
    open_ = false;
    column_ = 0;
    throw PrinterFailure(std::move(problem));
}

void PrinterChannel::send(std::uint8_t byte) {
    if (!open_) {
        // A closed channel always stands at column 0: every way of closing
        // it starts the next report at the start of a line.
        if (PrinterOutcome problem = port_.open(reportName_)) {
            fail(std::move(*problem));
        }
        open_ = true;
    }
    if (PrinterOutcome problem = port_.send(byte)) {
        fail(std::move(*problem));
    }
}

void PrinterChannel::writeChar(std::uint8_t code) {
    send(code);
    if (code == '\r') {
        column_ = 0;
    } else if (code >= ' ') {
        ++column_;
        // A printable character that fills the line ends it at once.
        if (column_ == lineWidth) {
            lineEnd();
        }
    }
}

void PrinterChannel::write(std::string_view text) {
    for (char c : text) {
        writeChar(static_cast<std::uint8_t>(c));
    }
}

void PrinterChannel::writeBlanks(int count) {
    for (int i = 0; i < count; ++i) {
        writeChar(' ');
    }
}

void PrinterChannel::lineEnd() {
    // The carriage return starts the line even when the line feed then fails.
    send('\r');
    column_ = 0;
    send('\n');
}

void PrinterChannel::endReport() {
    if (!open_) {
        return;
    }
    open_ = false;
    column_ = 0;
    if (PrinterOutcome problem = port_.endJob()) {
        fail(std::move(*problem));
    }
}

void PrinterChannel::dropReport() {
    if (open_) {
        port_.close();
        open_ = false;
        column_ = 0;
    }
}

}  // namespace varno
