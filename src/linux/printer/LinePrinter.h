#pragma once
// The printer the program prints on: the first line printer device that can
// be opened for writing, else the system's print spooler; or, when the user
// named one, a file instead of either (text, or PDF for a name ending in .pdf).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "linux/printer/DevicePrinter.h"
#include "linux/printer/PrinterTimeouts.h"
#include "linux/printer/ReportFile.h"
#include "linux/printer/SpoolerPrinter.h"
#include "linux/system/EventLoop.h"
#include "platform/PrinterPort.h"

namespace varno {

struct PrinterSettings {
    // The devices tried in order.
    std::vector<std::string> devices{"/dev/lp0", "/dev/usb/lp0"};
    // Where `lp` is looked for, as in PATH.
    std::string searchPath;
    // The file printed reports go to instead of a printer (--print-to).
    std::optional<std::string> printTo;
    // A device's wait for one character; the spooler's waits.
    std::chrono::milliseconds writeWait = printerWriteWait;
    SpoolerWaits spoolerWaits;
};

// The settings of the running program: the standard devices and PATH, and
// the file of --print-to, if any.
PrinterSettings systemPrinterSettings(std::optional<std::string> printTo);

class LinePrinter : public PrinterPort {
  public:
    // Its waits are those of `loop`: a Ctrl+C or a signal cuts them short.
    LinePrinter(PrinterSettings settings, EventLoop& loop);

    // Chooses again at every opening, so that a printer plugged in or
    // switched on after a failure is found.
    std::optional<PrinterFailureKind> open(std::string_view jobName) override;
    std::optional<PrinterFailureKind> send(std::uint8_t byte) override;
    std::optional<PrinterFailureKind> endJob() override;
    void close() override;

    // At the end of the program, after the terminal is restored: ends the
    // job under way (cancelled when `unfinished`: the program ended before
    // its report did) and waits, for a few seconds at most, for the spooler.
    // Returns what went wrong with printing in the session, one line each,
    // every line once.
    std::vector<std::string> finish(bool unfinished);

  private:
    PrinterSettings settings_;
    EventLoop& loop_;
    std::unique_ptr<DevicePrinter> device_;
    SpoolerPrinter spooler_;
    std::unique_ptr<ReportFile> file_;
    PrinterPort* active_ = nullptr;
    // An opening found neither a device nor `lp`.
    bool foundNoPrinter_ = false;
};

}  // namespace varno
