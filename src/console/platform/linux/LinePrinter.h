#pragma once
// The printer the program prints on: the first line printer device that can
// be opened for writing, else the system's print spooler.
#include <memory>
#include <string>
#include <vector>

#include "console/platform/PrinterPort.h"
#include "console/platform/linux/DevicePrinter.h"
#include "console/platform/linux/PrinterTimeouts.h"
#include "console/platform/linux/SpoolerPrinter.h"

namespace varno {

struct PrinterSettings {
    // The devices tried in order.
    std::vector<std::string> devices{"/dev/lp0", "/dev/usb/lp0"};
    // Where `lp` is looked for, as in PATH.
    std::string searchPath;
    std::chrono::milliseconds writeWait = printerWriteWait;
    std::chrono::milliseconds finishWait = spoolerFinishWait;
};

// The settings of the running program: the standard devices and PATH.
PrinterSettings systemPrinterSettings();

class LinePrinter : public PrinterPort {
  public:
    explicit LinePrinter(PrinterSettings settings);

    // Chooses again at every opening, so that a printer plugged in or
    // switched on after a failure is found.
    std::optional<PrinterFailureKind> open() override;
    std::optional<PrinterFailureKind> send(std::uint8_t byte) override;
    void close() override;

    // At the end of the program: closes the job and waits for the spooler.
    // Returns why each spooler job was not accepted.
    std::vector<std::string> finish();

  private:
    PrinterSettings settings_;
    std::unique_ptr<DevicePrinter> device_;
    SpoolerPrinter spooler_;
    PrinterPort* active_ = nullptr;
};

}  // namespace varno
