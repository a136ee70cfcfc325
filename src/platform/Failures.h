#pragma once
#include <stdexcept>
#include <string>

#include "platform/PrinterPort.h"

namespace varno {

// A run-time failure: abandons the step in progress and goes to the recovery
// at the top of the screen loop. Its message is what the user is shown.
class RuntimeFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The printer channel could not print a character, or could not hand a
// report on. Its message is the kind's text; the reason is for the end.
class PrinterFailure : public RuntimeFailure {
  public:
    explicit PrinterFailure(PrinterProblem problem);
    PrinterFailureKind kind() const { return problem_.kind; }
    const std::string& reason() const { return problem_.reason; }

  private:
    PrinterProblem problem_;
};

// The user-visible text of each kind of printer failure.
const char* printerFailureText(PrinterFailureKind kind);

// A trapped arithmetic failure: "Overflow", "Division by zero" or "Illegal function call".
class ArithmeticFailure : public RuntimeFailure {
  public:
    using RuntimeFailure::RuntimeFailure;
};

// The program ends with this exit status (the break, the unhandled failure report).
// Not a run-time failure: the screen loop returns its status, main takes one
// that escapes the loop, and the spooler's printer catches it to give up a
// hand-over that it cuts short.
class ProgramExit {
  public:
    explicit ProgramExit(int status) : status_(status) {}
    int status() const { return status_; }

  private:
    int status_;
};

// A fault in the program itself, never a user's or a device's.
class InternalError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// Exit statuses of the program.
constexpr int exitNormal = 0;
constexpr int exitAfterFailureReport = 1;
constexpr int exitCannotStart = 2;
constexpr int exitAfterBreak = 130;
// The status of a program that a signal ended: 128 and the signal's number.
constexpr int exitStatusForSignal(int signal) {
    return 128 + signal;
}

}  // namespace varno
