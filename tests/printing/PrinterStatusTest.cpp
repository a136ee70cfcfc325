// What the line printer's status bits and write errors mean.
#include "printing/PrinterStatus.h"

#include <gtest/gtest.h>
#include <linux/lp.h>

#include <cerrno>

namespace varno {
namespace {

// A printer that is on line, has paper and no error (the busy line is
// inverted: set means not busy).
constexpr int ready = LP_PBUSY | LP_PACK | LP_PSELECD | LP_PERRORP;

TEST(PrinterStatusTest, StatusBits) {
    const std::pair<int, std::optional<PrinterFailureKind>> cases[] = {
        {ready, std::nullopt},
        // Busy alone is no failure: the write waits for it.
        {ready & ~LP_PBUSY, std::nullopt},
        // Out of paper: the paper line, usually with the error line too.
        {LP_PBUSY | LP_POUTPA | LP_PSELECD, PrinterFailureKind::OutOfPaper},
        {ready | LP_POUTPA, PrinterFailureKind::OutOfPaper},
        // Off line: not selected, whatever the error line says.
        {LP_PBUSY, PrinterFailureKind::DeviceTimeout},
        {LP_PBUSY | LP_PERRORP, PrinterFailureKind::DeviceTimeout},
        // Selected but the error line active.
        {LP_PBUSY | LP_PSELECD, PrinterFailureKind::DeviceFault},
    };
    for (const auto& [status, expected] : cases) {
        EXPECT_EQ(failureFromStatus(status), expected) << "status 0x" << std::hex << status;
    }
}

TEST(PrinterStatusTest, WriteErrors) {
    const std::pair<int, PrinterFailureKind> cases[] = {
        {ENOSPC, PrinterFailureKind::OutOfPaper},    {EIO, PrinterFailureKind::DeviceFault},
        {EAGAIN, PrinterFailureKind::DeviceTimeout}, {ETIMEDOUT, PrinterFailureKind::DeviceTimeout},
        {EBUSY, PrinterFailureKind::DeviceTimeout},  {EPIPE, PrinterFailureKind::DeviceIoError},
        {ENODEV, PrinterFailureKind::DeviceIoError}, {EBADF, PrinterFailureKind::DeviceIoError},
    };
    for (const auto& [error, expected] : cases) {
        EXPECT_EQ(failureFromWriteError(error), expected) << "errno " << error;
    }
}

}  // namespace
}  // namespace varno
