// The printer backends on their own: the spooler through fake `lp` scripts,
// the device against a file and a pty, and the choice between them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "console/platform/linux/DevicePrinter.h"
#include "console/platform/linux/LinePrinter.h"
#include "console/platform/linux/SpoolerPrinter.h"

namespace varno {
namespace {

using namespace std::chrono_literals;

// Waits in these tests are short so that a printer that stops shows quickly.
constexpr auto shortWrite = 300ms;
// Bounds how long the spooler printer waits for lp to end. It can be long because a fake lp that
// exits promptly never uses it up; the test that needs this wait to run out passes 100ms instead.
constexpr auto shortFinish = 5000ms;
// No test sends more than this many bytes hoping for a failure.
constexpr long manyBytes = 1'000'000;

// Gives each test its own scratch directory: bin/ holds the fake lp, empty/ stays without one, and
// whatever the scripts capture lands in the directory itself.
class PrinterBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The program ignores SIGPIPE; so must the test that breaks a pipe.
        previousPipe_ = signal(SIGPIPE, SIG_IGN);
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/varno-printer-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::filesystem::create_directory(dir_ / "bin");
        std::filesystem::create_directory(dir_ / "empty");
    }
    void TearDown() override {
        signal(SIGPIPE, previousPipe_);
        // The overload taking an error code keeps a failed deletion from throwing out of the
        // teardown.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Puts an `lp` with this shell body into the fake PATH directory.
    void fakeSpooler(const std::string& body) {
        const auto path = dir_ / "bin" / "lp";
        // The temporary stream closes at the end of this statement, so the script is complete and
        // no longer open for writing when it is run. Setting out first lets a body save its input
        // as "$out/job".
        std::ofstream(path) << "#!/bin/sh\nout='" << dir_.string() << "'\n" << body << "\n";
        // A stream creates files without execute permission, and lp must have it to be started.
        chmod(path.c_str(), 0755);
    }
    // Returns the exact bytes, carriage returns included. A file that does not exist reads as
    // empty, so a comparison with expected content fails instead of throwing.
    std::string read(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string binPath() const { return (dir_ / "bin").string(); }
    std::string emptyPath() const { return (dir_ / "empty").string(); }

    // Sends bytes until one fails; the failure, or nothing after manyBytes.
    static std::optional<PrinterFailureKind> sendUntilFailure(PrinterPort& printer) {
        for (long i = 0; i < manyBytes; ++i) {
            if (auto failure = printer.send('x')) {
                return failure;
            }
            // A pause of 1 ms after each 1000 bytes gives the other process time to exit or stop
            // reading. Over the full million bytes this adds 1000 pauses, about a second or a
            // little more.
            if (i % 1000 == 999) {
                std::this_thread::sleep_for(1ms);
            }
        }
        return std::nullopt;
    }
    static void sendText(PrinterPort& printer, std::string_view text) {
        for (char c : text) {
            // Where char is signed, '\x9c' is negative; the cast passes it on as 0x9C. A failed
            // assertion here leaves this helper but not the calling test.
            ASSERT_EQ(printer.send(static_cast<std::uint8_t>(c)), std::nullopt);
        }
    }

    std::filesystem::path dir_;

  private:
    sighandler_t previousPipe_ = SIG_DFL;
};

TEST_F(PrinterBackendTest, SpoolerGetsTheReportInUtf8AsOneJob) {
    // $$ is the process id of the script's shell, so the saved line shows the signals lp was
    // started with as ignored. The request id goes to standard output and must not count as a
    // rejection.
    fakeSpooler(
        "grep SigIgn /proc/$$/status > \"$out/sigign\"\n"
        "cat > \"$out/job\"\n"
        "echo 'request id is fake-1 (1 file(s))'");
    SpoolerPrinter spooler(binPath(), shortWrite, shortFinish);
    ASSERT_EQ(spooler.open(), std::nullopt);
    // "Hi £", a line end and a form feed; £ is 0x9C in code page 437.
    sendText(spooler, "Hi \x9c\r\n\x0c");
    // Closing ends lp's input and waits for it to finish, so the job file is complete before it is
    // read.
    spooler.close();
    EXPECT_EQ(read(dir_ / "job"), "Hi \xc2\xa3\r\n\x0c");
    EXPECT_TRUE(spooler.rejectedJobs().empty());

    // lp has SIGPIPE back at its default, though the program ignores it.
    const std::string ignored = read(dir_ / "sigign");
    ASSERT_TRUE(ignored.starts_with("SigIgn:")) << ignored;
    // substr(7) skips "SigIgn:", and stoul skips the tab before the hexadecimal mask.
    const unsigned long mask = std::stoul(ignored.substr(7), nullptr, 16);
    // Signal n is bit n - 1 of the mask: SIGPIPE is 13, so bit 12, 0x1000, must be clear.
    EXPECT_EQ(mask & (1ul << (SIGPIPE - 1)), 0u) << ignored;
}

TEST_F(PrinterBackendTest, NoSpoolerOnThePathIsDeviceUnavailable) {
    SpoolerPrinter spooler(emptyPath(), shortWrite, shortFinish);
    EXPECT_EQ(spooler.open(), PrinterFailureKind::DeviceUnavailable);
    // Sending after a failed opening gives the same failure again.
    EXPECT_EQ(spooler.send('x'), PrinterFailureKind::DeviceUnavailable);
}

TEST_F(PrinterBackendTest, SpoolerThatIsNotExecutableIsDeviceUnavailable) {
    // Written without fakeSpooler, so the file is there but lacks execute permission: finding the
    // name is not enough.
    std::ofstream(dir_ / "bin" / "lp") << "#!/bin/sh\ncat > /dev/null\n";
    SpoolerPrinter spooler(binPath(), shortWrite, shortFinish);
    EXPECT_EQ(spooler.open(), PrinterFailureKind::DeviceUnavailable);
}

TEST_F(PrinterBackendTest, SpoolerThatExitsAtOnceIsADeviceIoErrorAndIsReported) {
    fakeSpooler("echo 'lp: Error - no default destination available.' >&2\nexit 1");
    SpoolerPrinter spooler(binPath(), shortWrite, shortFinish);
    // Opening succeeds because lp does start; its early exit shows once bytes are written to a
    // pipe that nobody reads.
    ASSERT_EQ(spooler.open(), std::nullopt);
    EXPECT_EQ(sendUntilFailure(spooler), PrinterFailureKind::DeviceIoError);
    spooler.close();
    // What lp wrote to standard error becomes the reported reason, without its line end.
    EXPECT_EQ(spooler.rejectedJobs(),
              std::vector<std::string>{"lp: Error - no default destination available."});
}

TEST_F(PrinterBackendTest, JobThatTheSpoolerRefusesAtTheEndIsReported) {
    // cat takes the whole job, so no send fails and the refusal shows in the exit status alone.
    // With nothing on standard error, the report names that status.
    fakeSpooler("cat > /dev/null\nexit 3");
    SpoolerPrinter spooler(binPath(), shortWrite, shortFinish);
    ASSERT_EQ(spooler.open(), std::nullopt);
    sendText(spooler, "report\r\n");
    spooler.close();
    EXPECT_EQ(spooler.rejectedJobs(), std::vector<std::string>{"lp exited with status 3"});
}

TEST_F(PrinterBackendTest, SpoolerThatStopsReadingIsADeviceTimeout) {
    // exec turns the shell itself into sleep, which holds the pipe open without reading. The pipe
    // fills, and the next write waits until shortWrite runs out.
    fakeSpooler("exec sleep 3");
    // A finish wait of 100ms is far shorter than the 3 s sleep, so close() gives up on lp and
    // reports it.
    SpoolerPrinter spooler(binPath(), shortWrite, 100ms);
    ASSERT_EQ(spooler.open(), std::nullopt);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(sendUntilFailure(spooler), PrinterFailureKind::DeviceTimeout);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
    spooler.close();
    EXPECT_EQ(spooler.rejectedJobs(), std::vector<std::string>{"lp did not finish in time"});
}

TEST_F(PrinterBackendTest, AfterAFailureTheNextOpeningStartsANewJob) {
    // The first job fails at once; the next one is taken.
    fakeSpooler(
        "if [ ! -e \"$out/failed\" ]; then touch \"$out/failed\"; exit 1; fi\n"
        "cat > \"$out/job\"");
    SpoolerPrinter spooler(binPath(), shortWrite, shortFinish);
    ASSERT_EQ(spooler.open(), std::nullopt);
    EXPECT_EQ(sendUntilFailure(spooler), PrinterFailureKind::DeviceIoError);
    spooler.close();
    // The same object is opened again after its failure. The script now finds its "failed" marker
    // and takes the job.
    ASSERT_EQ(spooler.open(), std::nullopt);
    sendText(spooler, "second\r\n");
    spooler.close();
    EXPECT_EQ(read(dir_ / "job"), "second\r\n");
    // The first job's rejection outlives the second opening, and the accepted job adds no entry.
    EXPECT_EQ(spooler.rejectedJobs(), std::vector<std::string>{"lp exited with status 1"});
}

TEST_F(PrinterBackendTest, SpoolerBytesAreUtf8AboveAscii) {
    EXPECT_EQ(spoolerBytes('A'), "A");
    EXPECT_EQ(spoolerBytes('\r'), "\r");
    EXPECT_EQ(spoolerBytes('\n'), "\n");
    // Control codes pass through unchanged, although code page 437 also has pictures for them; a
    // form feed must still end the page.
    EXPECT_EQ(spoolerBytes('\x0c'), "\x0c");
    // 0x82 is é, U+00E9, two bytes in UTF-8; 0xC4 below is the horizontal line, U+2500, which
    // takes three.
    EXPECT_EQ(spoolerBytes(0x82), "\xc3\xa9");
    EXPECT_EQ(spoolerBytes(0xc4), "\xe2\x94\x80");
}

TEST_F(PrinterBackendTest, DeviceTakesTheBytesAsTheyAre) {
    const auto device = dir_ / "lp0";
    // The file must exist beforehand, since a missing device path counts as unavailable.
    std::ofstream(device).close();
    DevicePrinter printer(device.string(), shortWrite);
    // A file has no printer status (ENOTTY): it counts as ready.
    ASSERT_EQ(printer.open(), std::nullopt);
    sendText(printer, "Hi \x9c\r\n\x0c");
    printer.close();
    // Unlike the spooler, the device gets 0x9C as it is, not as UTF-8.
    EXPECT_EQ(read(device), "Hi \x9c\r\n\x0c");
}

TEST_F(PrinterBackendTest, DeviceThatCannotBeOpenedIsUnavailable) {
    DevicePrinter missing((dir_ / "no-such-device").string(), shortWrite);
    EXPECT_EQ(missing.open(), PrinterFailureKind::DeviceUnavailable);
    // The path exists, but a directory cannot be opened for writing.
    DevicePrinter directory(dir_.string(), shortWrite);
    EXPECT_EQ(directory.open(), PrinterFailureKind::DeviceUnavailable);
}

TEST_F(PrinterBackendTest, DeviceThatStopsTakingBytesTimesOutInsteadOfHanging) {
    // A pty whose other end nobody reads fills up and then takes nothing.
    int master = -1;
    int slave = -1;
    char name[256];
    // The printer opens the terminal by name. The master stays open to the end of the test,
    // because closing it would turn the full buffer into an I/O error instead of a wait.
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    DevicePrinter printer(name, shortWrite);
    ASSERT_EQ(printer.open(), std::nullopt);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(sendUntilFailure(printer), PrinterFailureKind::DeviceTimeout);
    const auto waited = std::chrono::steady_clock::now() - before;
    // The failing send must have waited its full 300 ms; the upper bound shows that it did not
    // hang.
    EXPECT_GE(waited, shortWrite);
    EXPECT_LT(waited, 10s);
    printer.close();
    ::close(slave);
    ::close(master);
}

TEST_F(PrinterBackendTest, LinePrinterUsesTheFirstDeviceThatOpens) {
    fakeSpooler("cat > \"$out/job\"");
    const auto device = dir_ / "usblp0";
    std::ofstream(device).close();
    PrinterSettings settings;
    // lp0 is never created, so the first entry fails to open and the second is used.
    settings.devices = {(dir_ / "lp0").string(), device.string()};
    settings.searchPath = binPath();
    settings.writeWait = shortWrite;
    LinePrinter printer(settings);
    ASSERT_EQ(printer.open(), std::nullopt);
    sendText(printer, "ok");
    EXPECT_TRUE(printer.finish().empty());
    EXPECT_EQ(read(device), "ok");
    // The shell creates the job file as soon as the fake lp starts, so its absence shows that no
    // spooler was run.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "job"));
}

TEST_F(PrinterBackendTest, LinePrinterFallsBackToTheSpooler) {
    fakeSpooler("cat > \"$out/job\"");
    PrinterSettings settings;
    settings.devices = {(dir_ / "lp0").string()};
    settings.searchPath = binPath();
    settings.writeWait = shortWrite;
    LinePrinter printer(settings);
    ASSERT_EQ(printer.open(), std::nullopt);
    sendText(printer, "\x82t\xe9");
    // The job prints when the program ends.
    EXPECT_TRUE(printer.finish().empty());
    // 0x82 becomes é and 0xE9 becomes Θ, U+0398, which shows that the fallback translates bytes as
    // the spooler does. finish() has waited for lp by now.
    EXPECT_EQ(read(dir_ / "job"), "\xc3\xa9t\xce\x98");
}

TEST_F(PrinterBackendTest, LinePrinterWithNeitherIsDeviceUnavailable) {
    PrinterSettings settings;
    settings.devices = {(dir_ / "lp0").string()};
    settings.searchPath = emptyPath();
    LinePrinter printer(settings);
    EXPECT_EQ(printer.open(), PrinterFailureKind::DeviceUnavailable);
    EXPECT_EQ(printer.send('x'), PrinterFailureKind::DeviceUnavailable);
    // No job was ever started, so there is no rejection to list.
    EXPECT_TRUE(printer.finish().empty());
}

TEST_F(PrinterBackendTest, LinePrinterReportsTheJobsTheSpoolerRefused) {
    fakeSpooler("cat > /dev/null\necho 'lp: The printer or class does not exist.' >&2\nexit 1");
    PrinterSettings settings;
    // With no devices to try, opening goes straight to the spooler.
    settings.devices = {};
    settings.searchPath = binPath();
    settings.writeWait = shortWrite;
    settings.finishWait = shortFinish;
    LinePrinter printer(settings);
    ASSERT_EQ(printer.open(), std::nullopt);
    sendText(printer, "report");
    // All the bytes were accepted, so finish() is where the refusal comes to light.
    EXPECT_EQ(printer.finish(),
              std::vector<std::string>{"lp: The printer or class does not exist."});
}

}  // namespace
}  // namespace varno
