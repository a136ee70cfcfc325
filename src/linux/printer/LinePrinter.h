#pragma once
// The printer the program prints on: the first line printer device that can
// be opened for writing, else the system's print spooler; or, when the user
// named one, a file instead of either (text, or PDF for a name ending in .pdf).
// A device takes the report as it is printed; the spooler and the files take
// it whole at its end.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "linux/printer/CupsSpooler.h"
#include "linux/printer/DevicePrinter.h"
#include "linux/printer/PrinterInterrupts.h"
#include "linux/printer/PrinterTimeouts.h"
#include "linux/printer/ReportFile.h"
#include "linux/system/EventLoop.h"
#include "platform/Clock.h"
#include "platform/PrinterPort.h"
#include "printing/WholeReportPrinter.h"

namespace varno {

struct PrinterSettings {
    // The devices tried in order.
    std::vector<std::string> devices{"/dev/lp0", "/dev/usb/lp0"};
    // The file printed reports go to instead of a printer (--print-to).
    std::optional<std::string> printTo;
    // A device's wait for one character; the spooler's waits.
    std::chrono::milliseconds writeWait = printerWriteWait;
    SpoolerWaits spoolerWaits;
    // The spooler module, loaded at the first report that goes to the spooler.
    std::string spoolerModule = spoolerModuleBesideProgram();
};

// The settings of the running program: the standard devices, and the file
// of --print-to, if any.
PrinterSettings systemPrinterSettings(std::optional<std::string> printTo);

class LinePrinter : public PrinterPort {
  public:
    // Its waits are those of `loop`: a Ctrl+C or a signal cuts them short.
    LinePrinter(PrinterSettings settings, EventLoop& loop, Clock& clock);

    // Chooses again at every opening, so that a printer plugged in or
    // switched on after a failure is found.
    PrinterOutcome open(std::string_view jobName) override;
    PrinterOutcome send(std::uint8_t byte) override;
    PrinterOutcome endJob() override;
    void close() override;

    // At the end of the program, after the terminal is restored: ends the
    // report under way (dropped when `unfinished`: the program ended before
    // its report did), waiting a few seconds at most for the spooler.
    // Returns what the session's printing has to say, one line each, every
    // line once.
    std::vector<std::string> finish(bool unfinished);

  private:
    PrinterSettings settings_;
    EventLoop& loop_;
    PrinterInterrupts interrupts_;
    std::unique_ptr<DevicePrinter> device_;
    // The spooler, when reports go to it (before the destination, which sets it).
    CupsSpooler* spooler_ = nullptr;
    // The file, or else the spooler, that takes reports whole, and the
    // owner of their lives.
    std::unique_ptr<ReportDestination> destination_;
    WholeReportPrinter whole_;
    PrinterPort* active_ = nullptr;
};

}  // namespace varno
