#pragma once
// Where print items go: the screen or the printer. The print rules (room
// check, zones, line ends) are written once over this; each channel only
// says how wide its line is used and how it takes characters.
#include <string>
#include <string_view>

#include "console/ScreenModel.h"
#include "platform/PrinterPort.h"

namespace varno {

class PrintSink {
  public:
    virtual ~PrintSink() = default;
    // The used width of the current line, 0 to 80.
    virtual int usedWidth() const = 0;
    // The characters one by one, wrapping at column 80.
    virtual void write(std::string_view text) = 0;
    virtual void writeBlanks(int count) = 0;
    virtual void lineEnd() = 0;
};

// The screen model as a sink.
class ScreenSink : public PrintSink {
  public:
    explicit ScreenSink(ScreenModel& screen) : screen_(screen) {}
    int usedWidth() const override { return screen_.usedWidth(); }
    void write(std::string_view text) override { screen_.writeText(text); }
    void writeBlanks(int count) override { screen_.writeBlanks(count); }
    void lineEnd() override { screen_.lineEnd(); }

  private:
    ScreenModel& screen_;
};

// The printer channel: its column count, and the report under way, opened
// by the first character sent. A character that fails closes it (the next
// one opens it again, at the start of a line) and raises PrinterFailure.
class PrinterChannel : public PrintSink {
  public:
    explicit PrinterChannel(PrinterPort& port) : port_(port) {}

    int usedWidth() const override { return column_; }
    void write(std::string_view text) override;
    void writeBlanks(int count) override;
    // A carriage return and a line feed.
    void lineEnd() override;

    // The name the next report is known by.
    void nameReport(std::string_view name) { reportName_ = name; }
    // The report is complete: it is handed on, and the next character starts
    // a new one at column 1. Raises PrinterFailure when the hand-over fails.
    void endReport();
    // Drops a report under way, unprinted.
    void dropReport();
    bool open() const { return open_; }

  private:
    void writeChar(std::uint8_t code);
    void send(std::uint8_t byte);
    // Closes the channel after a failure, and raises it.
    [[noreturn]] void fail(PrinterProblem problem);

    PrinterPort& port_;
    bool open_ = false;
    int column_ = 0;
    std::string reportName_;
};

}  // namespace varno
