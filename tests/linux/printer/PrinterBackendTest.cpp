// The printer backends on their own: the device against a file and a pty,
// and the choice between a device, a file and the spooler. The spooler itself
// is tested against a real scheduler (CupsSpoolerTest).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "linux/printer/DevicePrinter.h"
#include "linux/printer/LinePrinter.h"
#include "linux/printer/WholeReportFile.h"
#include "linux/system/EventLoop.h"
#include "linux/system/ProgramSignals.h"
#include "linux/system/TerminalOutput.h"
#include "platform/Failures.h"

namespace varno {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Waits in these tests are short so that a printer that stops shows quickly.
constexpr auto shortWrite = 300ms;
// No test sends more than this many lines hoping for a failure.
constexpr int manyLines = 100'000;
// What a test allows beyond the wait it expects, for a loaded machine.
constexpr auto slack = 2s;

const std::string line80 = std::string(80, 'x') + "\r\n";

class PrinterBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/varno-printer-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string read(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void sendText(PrinterPort& printer, std::string_view text) {
        for (char c : text) {
            ASSERT_EQ(printer.send(static_cast<std::uint8_t>(c)), std::nullopt);
        }
    }
    // Sends lines until one fails; the failure, or nothing after manyLines.
    static PrinterOutcome sendUntilFailure(PrinterPort& printer) {
        for (int i = 0; i < manyLines; ++i) {
            for (char c : line80) {
                if (auto failure = printer.send(static_cast<std::uint8_t>(c))) {
                    return failure;
                }
            }
        }
        return std::nullopt;
    }
    // The program's signals and its loop: the waits of the backends are the
    // loop's, with no terminal behind it.
    ProgramSignals signals;
    TerminalOutput output{-1};
    EventLoop loop{signals, output};
    std::filesystem::path dir_;
};

// ---- The device ----

TEST_F(PrinterBackendTest, DeviceTakesEveryByteAsItIsPrinted) {
    const auto device = dir_ / "lp0";
    std::ofstream(device).close();
    DevicePrinter printer(device.string(), loop, shortWrite);
    // A file has no printer status (ENOTTY): it counts as ready.
    ASSERT_EQ(printer.open(""), std::nullopt);
    sendText(printer, "Hi \x9c");
    // Each character is there at once, with no line end.
    EXPECT_EQ(read(device), "Hi \x9c");
    sendText(printer, "\r\n\x0c\r\n");
    EXPECT_EQ(printer.endJob(), std::nullopt);
    printer.close();
    EXPECT_EQ(read(device), "Hi \x9c\r\n\x0c\r\n");
}

TEST_F(PrinterBackendTest, DeviceThatCannotBeOpenedIsUnavailable) {
    DevicePrinter missing((dir_ / "no-such-device").string(), loop, shortWrite);
    EXPECT_EQ(missing.open(""), PrinterFailureKind::DeviceUnavailable);
    DevicePrinter directory(dir_.string(), loop, shortWrite);
    EXPECT_EQ(directory.open(""), PrinterFailureKind::DeviceUnavailable);
}

TEST_F(PrinterBackendTest, DeviceThatStopsTakingBytesTimesOutInsteadOfHanging) {
    // A pty whose other end nobody reads fills up and then takes nothing.
    int master = -1;
    int slave = -1;
    char name[256];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    DevicePrinter printer(name, loop, shortWrite);
    ASSERT_EQ(printer.open(""), std::nullopt);
    const auto before = Clock::now();
    EXPECT_EQ(sendUntilFailure(printer), PrinterFailureKind::DeviceTimeout);
    const auto waited = Clock::now() - before;
    EXPECT_GE(waited, shortWrite);
    EXPECT_LT(waited, shortWrite + slack);
    printer.close();
    ::close(slave);
    ::close(master);
}

// ---- The choice ----

class LinePrinterTest : public PrinterBackendTest {
  protected:
    PrinterSettings settings(std::vector<std::string> devices) {
        PrinterSettings made;
        made.devices = std::move(devices);
        made.writeWait = shortWrite;
        made.spoolerModule = VARNO_SPOOLER_MODULE;
        return made;
    }
    StillClock clock;
};

TEST_F(LinePrinterTest, UsesTheFirstDeviceThatOpens) {
    const auto device = dir_ / "usblp0";
    std::ofstream(device).close();
    LinePrinter printer(settings({(dir_ / "lp0").string(), device.string()}), loop, clock);
    ASSERT_EQ(printer.open(""), std::nullopt);
    sendText(printer, "ok");
    EXPECT_EQ(printer.endJob(), std::nullopt);
    EXPECT_TRUE(printer.finish(false).empty());
    EXPECT_EQ(read(device), "ok");
}

TEST_F(LinePrinterTest, WithNoDeviceAndNoSchedulerIsDeviceUnavailableAndSaysWhatToDo) {
    // A scheduler's socket where none listens.
    const std::string socket = (dir_ / "no-cupsd.sock").string();
    setenv("CUPS_SERVER", socket.c_str(), 1);
    LinePrinter printer(settings({(dir_ / "lp0").string()}), loop, clock);
    const PrinterOutcome problem = printer.open("");
    ASSERT_EQ(problem, PrinterFailureKind::DeviceUnavailable);
    EXPECT_EQ(problem->reason.rfind("no printer: no /dev/lp0 or /dev/usb/lp0 to write to, and no "
                                    "print scheduler answers at " +
                                        socket + ": ",
                                    0),
              0u)
        << problem->reason;
    EXPECT_NE(problem->reason.find("--print-to FILE"), std::string::npos) << problem->reason;
    EXPECT_EQ(printer.send('x'), PrinterFailureKind::DeviceUnavailable);
    EXPECT_TRUE(printer.finish(false).empty());
}

TEST_F(LinePrinterTest, FileNamedByTheUserIsUsedInsteadOfAnyPrinter) {
    const auto device = dir_ / "lp0";
    std::ofstream(device).close();
    PrinterSettings made = settings({device.string()});
    made.printTo = (dir_ / "report.txt").string();
    LinePrinter printer(made, loop, clock);
    ASSERT_EQ(printer.open(""), std::nullopt);
    sendText(printer, "report\r\n");
    ASSERT_EQ(printer.endJob(), std::nullopt);
    EXPECT_TRUE(printer.finish(false).empty());
    EXPECT_EQ(read(dir_ / "report.txt"), "report\r\n");
    EXPECT_EQ(read(device), "");
}

TEST_F(LinePrinterTest, ReportCutOffByTheProgramsEndIsNotWrittenAndSaysSo) {
    PrinterSettings made = settings({});
    made.printTo = (dir_ / "report.txt").string();
    LinePrinter printer(made, loop, clock);
    ASSERT_EQ(printer.open(""), std::nullopt);
    sendText(printer, "half a report\r\n");
    EXPECT_EQ(printer.finish(true),
              std::vector<std::string>{"the unfinished report was not printed"});
    EXPECT_FALSE(std::filesystem::exists(dir_ / "report.txt"));
}

}  // namespace
}  // namespace varno
