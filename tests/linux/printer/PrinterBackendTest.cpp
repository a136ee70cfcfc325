// The printer backends on their own: the spooler through stand-in `lp`
// scripts, the device against a file and a pty, and the choice between them.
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
#include "linux/printer/SpoolerPrinter.h"
#include "linux/system/EventLoop.h"
#include "linux/system/ProgramSignals.h"
#include "platform/Failures.h"

namespace varno {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Waits in these tests are short so that a printer that stops shows quickly.
constexpr auto shortWrite = 300ms;
constexpr auto shortHandOver = 300ms;
constexpr auto shortQuit = 500ms;
constexpr auto shortGrace = 100ms;
// Longer than any of these tests should take, so that only a cut wait passes.
constexpr auto longWait = 20s;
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
        std::filesystem::create_directory(dir_ / "bin");
        std::filesystem::create_directory(dir_ / "empty");
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Puts an `lp` with this shell body into the fake PATH directory; the
    // body finds the test's directory in $out.
    void fakeSpooler(const std::string& body) {
        const auto path = dir_ / "bin" / "lp";
        std::ofstream(path) << "#!/bin/sh\nout='" << dir_.string() << "'\n" << body << "\n";
        chmod(path.c_str(), 0755);
    }
    std::string read(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
    // Waits a few seconds at most for the file to appear.
    bool appears(const std::string& name) const {
        const auto end = Clock::now() + 5s;
        while (!exists(name) && Clock::now() < end) {
            std::this_thread::sleep_for(5ms);
        }
        return exists(name);
    }
    // The pid a stand-in `lp` wrote with `echo $$ > "$out/pid"`.
    pid_t spoolerPid() const {
        EXPECT_TRUE(appears("pid"));
        // The file may be there before its line is.
        std::this_thread::sleep_for(20ms);
        return static_cast<pid_t>(std::stol("0" + read(dir_ / "pid")));
    }
    std::string binPath() const { return (dir_ / "bin").string(); }
    std::string emptyPath() const { return (dir_ / "empty").string(); }

    SpoolerPrinter spooler(SpoolerWaits waits = {shortHandOver, shortQuit, shortGrace}) {
        return SpoolerPrinter(binPath(), loop, waits);
    }

    static void sendText(PrinterPort& printer, std::string_view text) {
        for (char c : text) {
            ASSERT_EQ(printer.send(static_cast<std::uint8_t>(c)), std::nullopt);
        }
    }
    // Sends lines until one fails; the failure, or nothing after manyLines.
    static std::optional<PrinterFailureKind> sendUntilFailure(PrinterPort& printer) {
        for (int i = 0; i < manyLines; ++i) {
            for (char c : line80) {
                if (auto failure = printer.send(static_cast<std::uint8_t>(c))) {
                    return failure;
                }
            }
        }
        return std::nullopt;
    }
    // Sends SIGTERM to this process after a moment, from another thread.
    static std::thread terminateSoon() {
        return std::thread([] {
            std::this_thread::sleep_for(200ms);
            kill(getpid(), SIGTERM);
        });
    }

    // Whether the process still runs: a zombie no longer does, but it shows
    // that nobody reaped it, so it counts as running.
    static bool running(pid_t pid) { return pid > 0 && kill(pid, 0) == 0; }

    // The program's signals and its loop: the waits of the backends are the
    // loop's, with no terminal behind it.
    ProgramSignals signals;
    TerminalOutput output{-1};
    EventLoop loop{signals, output};
    std::filesystem::path dir_;
};

// ---- The spooler ----

TEST_F(PrinterBackendTest, SpoolerGetsTheWholeJobOnlyWhenTheReportEnds) {
    fakeSpooler(
        "grep SigIgn /proc/$$/status > \"$out/sigign\"\n"
        "printf '%s\\n' \"$@\" > \"$out/args\"\n"
        "cat > \"$out/job\"\n"
        "echo 'request id is fake-1 (1 file(s))'");
    SpoolerPrinter printer = spooler();
    ASSERT_EQ(printer.open("A. BORROWER"), std::nullopt);
    // "Hi £", a line end and a page; £ is 0x9C in code page 437.
    sendText(printer, "Hi \x9c\r\n\x0c\r\n");
    // No lp yet, so no job in the spooler.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(exists("args"));
    ASSERT_EQ(printer.endJob(), std::nullopt);
    // lp has taken it and ended when the job ends; the line end after the
    // last form feed is not handed on.
    EXPECT_EQ(read(dir_ / "job"), "Hi \xc2\xa3\r\n\x0c");
    const std::regex title(
        "-t\nVARNO report \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d A\\. BORROWER\n");
    EXPECT_TRUE(std::regex_match(read(dir_ / "args"), title)) << read(dir_ / "args");
    EXPECT_TRUE(printer.finish(false).empty());

    // lp has SIGPIPE back at its default, though the program ignores it.
    const std::string ignored = read(dir_ / "sigign");
    ASSERT_TRUE(ignored.starts_with("SigIgn:")) << ignored;
    const unsigned long mask = std::stoul(ignored.substr(7), nullptr, 16);
    EXPECT_EQ(mask & (1ul << (SIGPIPE - 1)), 0u) << ignored;
}

TEST_F(PrinterBackendTest, EveryJobHasItsOwnSpoolerAndTitle) {
    fakeSpooler("printf '%s' \"$2\" > \"$out/title.$$\"\ncat > \"$out/job.$$\"");
    SpoolerPrinter printer = spooler();
    for (const char* name : {"FIRST", ""}) {
        ASSERT_EQ(printer.open(name), std::nullopt);
        sendText(printer, std::string(name) + "\r\n\x0c\r\n");
        ASSERT_EQ(printer.endJob(), std::nullopt);
    }
    EXPECT_TRUE(printer.finish(false).empty());
    std::vector<std::string> jobs;
    std::vector<std::string> titles;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        const std::string file = entry.path().filename().string();
        if (file.starts_with("job.")) {
            jobs.push_back(read(entry.path()));
            titles.push_back(read(dir_ / ("title." + file.substr(4))));
        }
    }
    std::sort(jobs.begin(), jobs.end());
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(jobs, (std::vector<std::string>{"\r\n\x0c", "FIRST\r\n\x0c"}));
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_TRUE(
        std::regex_match(titles[0], std::regex("VARNO report \\d{4}-\\d\\d-\\d\\d [0-9:]{8}")))
        << titles[0];
    EXPECT_TRUE(std::regex_match(titles[1], std::regex("VARNO report [0-9-]{10} [0-9:]{8} FIRST")))
        << titles[1];
}

TEST_F(PrinterBackendTest, ReportCutOffNeverReachesTheSpooler) {
    fakeSpooler("cat > \"$out/job.$$\"");
    SpoolerPrinter printer = spooler();
    ASSERT_EQ(printer.open("first"), std::nullopt);
    sendText(printer, "whole\r\n");
    ASSERT_EQ(printer.endJob(), std::nullopt);
    ASSERT_EQ(printer.open("second"), std::nullopt);
    sendText(printer, "half\r\n");
    EXPECT_EQ(printer.finish(true),
              std::vector<std::string>{"the unfinished report was not printed"});
    std::vector<std::string> jobs;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        if (entry.path().filename().string().starts_with("job.")) {
            jobs.push_back(read(entry.path()));
        }
    }
    EXPECT_EQ(jobs, std::vector<std::string>{"whole\r\n"});
}

TEST_F(PrinterBackendTest, ReportCompleteAtTheEndOfTheProgramIsHandedOver) {
    fakeSpooler("cat > \"$out/job\"");
    SpoolerPrinter printer = spooler();
    ASSERT_EQ(printer.open(""), std::nullopt);
    sendText(printer, "report\r\n");
    EXPECT_TRUE(printer.finish(false).empty());
    EXPECT_EQ(read(dir_ / "job"), "report\r\n");
}

TEST_F(PrinterBackendTest, SpoolerThatStallsAtTheHandOverIsADeviceTimeoutAndIsEnded) {
    struct Case {
        const char* what;
        const char* body;
    };
    const Case cases[] = {
        {"lp that takes the job and never ends",
         "echo $$ > \"$out/pid\"\ncat >/dev/null\nexec sleep 30"},
        {"lp that never reads", "echo $$ > \"$out/pid\"\nexec sleep 30"},
        // Only SIGKILL ends this one.
        {"lp that ignores SIGTERM", "trap '' TERM\necho $$ > \"$out/pid\"\nexec sleep 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ / "pid");
        fakeSpooler(c.body);
        SpoolerPrinter printer = spooler();
        ASSERT_EQ(printer.open(""), std::nullopt);
        sendText(printer, line80);
        const auto before = Clock::now();
        EXPECT_EQ(printer.endJob(), PrinterFailureKind::DeviceTimeout);
        const auto waited = Clock::now() - before;
        EXPECT_GE(waited, shortHandOver);
        EXPECT_LT(waited, shortHandOver + shortGrace + slack);
        // Ended and reaped before the failure is reported.
        EXPECT_FALSE(running(spoolerPid()));
        printer.close();
        EXPECT_EQ(printer.finish(false),
                  std::vector<std::string>{"lp had not handed the report to the spooler after "
                                           "0.3 s and was ended; the report may not be printed"});
    }
}

TEST_F(PrinterBackendTest, SpoolerThatRefusesTheJobAtTheHandOverIsADeviceIoErrorThatSaysWhy) {
    struct Case {
        const char* what;
        const char* body;
        const char* said;
    };
    const Case cases[] = {
        {"no destination", "echo 'lp: Error - no default destination available.' >&2\nexit 1",
         "lp: Error - no default destination available."},
        {"silent failure", "cat > /dev/null\nexit 3", "lp exited with status 3"},
        {"killed", "kill -9 $$", "lp was ended by signal 9"},
        // What lp says when the spooler gave up waiting for the job: the
        // stand-in takes its time first, as a spooler that times out would.
        {"submission timed out",
         "cat > /dev/null\nsleep 0.1\necho 'lp: Unable to finish request.' >&2\nexit 1",
         "lp: Unable to finish request."},
        // Its last words count, not its first.
        {"many warnings, then the error",
         "i=0; while [ $i -lt 2000 ]; do echo \"lp: warning $i: the printer is far away\" >&2; "
         "i=$((i+1)); done\necho 'lp: the real last error' >&2\nexit 1",
         "lp: the real last error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakeSpooler(c.body);
        SpoolerPrinter printer = spooler({longWait, shortQuit, shortGrace});
        ASSERT_EQ(printer.open(""), std::nullopt);
        sendText(printer, "report\r\n");
        EXPECT_EQ(printer.endJob(), PrinterFailureKind::DeviceIoError);
        printer.close();
        EXPECT_EQ(printer.finish(false),
                  std::vector<std::string>{std::string("the print spooler did not accept the "
                                                       "report: ") +
                                           c.said});
    }
}

TEST_F(PrinterBackendTest, NoisySpoolerCostsNoMoreMemoryThanItsLastWords) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory use would count too";
#endif
    // Writes its warnings as fast as they are read, for the whole wait.
    fakeSpooler("exec yes 'lp: warning: the printer is far away' >&2");
    const auto peakKilobytes = [] {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmHWM:")) {
                return std::stol(line.substr(6));
            }
        }
        return -1L;
    };
    // The peak is counted from now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = peakKilobytes();
    ASSERT_GT(before, 0);
    SpoolerPrinter printer = spooler({500ms, shortQuit, shortGrace});
    ASSERT_EQ(printer.open(""), std::nullopt);
    sendText(printer, "report\r\n");
    EXPECT_EQ(printer.endJob(), PrinterFailureKind::DeviceTimeout);
    // Half a second of it is hundreds of megabytes.
    EXPECT_LT(peakKilobytes() - before, 16 * 1024);
    printer.close();
    EXPECT_EQ(printer.finish(false).size(), 1u);
}

TEST_F(PrinterBackendTest, SignalCutsTheHandOverShortAndEndsLp) {
    fakeSpooler("echo $$ > \"$out/pid\"\ncat > /dev/null\nexec sleep 30");
    SpoolerPrinter printer = spooler({longWait, longWait, shortGrace});
    ASSERT_EQ(printer.open(""), std::nullopt);
    sendText(printer, "report\r\n");
    std::thread signal = terminateSoon();
    const auto before = Clock::now();
    try {
        printer.endJob();
        ADD_FAILURE() << "the hand-over did not end the program";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status(), 128 + SIGTERM);
    }
    signal.join();
    EXPECT_LT(Clock::now() - before, slack);
    EXPECT_FALSE(running(spoolerPid()));
    EXPECT_EQ(printer.finish(true),
              std::vector<std::string>{"lp was ended by a signal to the program before it had "
                                       "handed the report to the spooler; the report may not be "
                                       "printed"});
}

TEST_F(PrinterBackendTest, HandOverAtTheEndOfTheProgramWaitsTheQuitWaitAtMost) {
    // It takes the report, then hangs (a print server that never answers).
    fakeSpooler("echo $$ > \"$out/pid\"\ncat > /dev/null\nexec sleep 30");
    SpoolerPrinter printer = spooler();
    ASSERT_EQ(printer.open(""), std::nullopt);
    sendText(printer, "report\r\n");
    const auto before = Clock::now();
    EXPECT_EQ(printer.finish(false),
              std::vector<std::string>{"lp had not handed the report to the spooler after 0.5 s "
                                       "and was ended; the report may not be printed"});
    const auto waited = Clock::now() - before;
    // The ending counts in the time of the end of the program.
    EXPECT_GE(waited, shortQuit - shortGrace);
    EXPECT_LT(waited, shortQuit + slack);
    EXPECT_FALSE(running(spoolerPid()));
}

TEST_F(PrinterBackendTest, SignalCutsTheWaitAtTheEndOfTheProgramShort) {
    fakeSpooler("echo $$ > \"$out/pid\"\ncat > /dev/null\nexec sleep 30");
    SpoolerPrinter printer = spooler({longWait, longWait, shortGrace});
    ASSERT_EQ(printer.open(""), std::nullopt);
    sendText(printer, "report\r\n");
    std::thread signal = terminateSoon();
    const auto before = Clock::now();
    const std::vector<std::string> problems = printer.finish(false);
    signal.join();
    const auto waited = Clock::now() - before;
    EXPECT_GE(waited, 150ms);
    EXPECT_LT(waited, slack);
    EXPECT_EQ(problems, std::vector<std::string>{
                            "lp was ended by a signal to the program before it had handed the "
                            "report to the spooler; the report may not be printed"});
    EXPECT_FALSE(running(spoolerPid()));
}

TEST_F(PrinterBackendTest, SpoolerChildDiesWithTheProgram) {
    fakeSpooler("echo $$ > \"$out/pid\"\ncat > /dev/null\nexec sleep 30");
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        // A program that ends in the middle of the hand-over, as a crash would.
        std::thread crash([this] { _exit(appears("pid") ? 0 : 1); });
        SpoolerPrinter printer = spooler({longWait, longWait, shortGrace});
        if (printer.open("") == std::nullopt && printer.send('x') == std::nullopt) {
            printer.endJob();
        }
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    ASSERT_EQ(status, 0);
    const pid_t lp = spoolerPid();
    const auto end = Clock::now() + slack;
    // Its parent is gone, so another reaps it; /proc shows it until then.
    const auto alive = [lp] {
        std::ifstream stat("/proc/" + std::to_string(lp) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        const std::size_t close = text.rfind(')');
        return close != std::string::npos && text.substr(close + 2, 1) != "Z";
    };
    while (alive() && Clock::now() < end) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(alive());
}

TEST_F(PrinterBackendTest, NoSpoolerOnThePathIsDeviceUnavailable) {
    std::filesystem::create_directory(dir_ / "folder");
    std::filesystem::create_directory(dir_ / "folder" / "lp");
    std::ofstream(dir_ / "empty" / "lp") << "#!/bin/sh\ncat > /dev/null\n";
    // An empty folder; an lp that is a folder; an lp that is not executable.
    for (const std::string& path : {emptyPath(), (dir_ / "folder").string(),
                                    emptyPath() + ":" + (dir_ / "folder").string()}) {
        SCOPED_TRACE(path);
        SpoolerPrinter printer(path, loop);
        EXPECT_EQ(printer.open(""), PrinterFailureKind::DeviceUnavailable);
        EXPECT_TRUE(printer.missing());
        EXPECT_EQ(printer.send('x'), PrinterFailureKind::DeviceUnavailable);
    }
}

TEST_F(PrinterBackendTest, SearchSkipsWhatIsNotAnExecutableFileAsAShellDoes) {
    fakeSpooler("cat > \"$out/job\"");
    std::filesystem::create_directory(dir_ / "folder");
    std::filesystem::create_directory(dir_ / "folder" / "lp");
    std::ofstream(dir_ / "empty" / "lp") << "#!/bin/sh\nexit 1\n";
    SpoolerPrinter printer((dir_ / "folder").string() + ":" + emptyPath() + ":" + binPath(), loop);
    ASSERT_EQ(printer.open(""), std::nullopt);
    sendText(printer, "report\r\n");
    EXPECT_EQ(printer.endJob(), std::nullopt);
    EXPECT_TRUE(printer.finish(false).empty());
    EXPECT_EQ(read(dir_ / "job"), "report\r\n");
}

TEST_F(PrinterBackendTest, SpoolerThatCannotBeStartedIsDeviceUnavailableAndIsReported) {
    // Executable, but no program the system can start.
    std::ofstream(dir_ / "bin" / "lp") << "not a program\n";
    chmod((dir_ / "bin" / "lp").c_str(), 0755);
    SpoolerPrinter printer = spooler();
    ASSERT_EQ(printer.open(""), std::nullopt);
    sendText(printer, "report\r\n");
    EXPECT_EQ(printer.endJob(), PrinterFailureKind::DeviceUnavailable);
    printer.close();
    EXPECT_EQ(printer.finish(false),
              std::vector<std::string>{"the print spooler could not be started: Exec format "
                                       "error; the report was not printed"});
}

TEST_F(PrinterBackendTest, AfterAFailureTheNextOpeningStartsANewJob) {
    // The first job fails; the next one is taken whole, without the first.
    fakeSpooler(
        "if [ ! -e \"$out/failed\" ]; then touch \"$out/failed\"; exit 1; fi\n"
        "cat > \"$out/job\"");
    SpoolerPrinter printer = spooler();
    ASSERT_EQ(printer.open(""), std::nullopt);
    sendText(printer, "first\r\n");
    EXPECT_EQ(printer.endJob(), PrinterFailureKind::DeviceIoError);
    printer.close();
    ASSERT_EQ(printer.open(""), std::nullopt);
    sendText(printer, "second\r\n");
    ASSERT_EQ(printer.endJob(), std::nullopt);
    EXPECT_EQ(printer.finish(false),
              std::vector<std::string>{
                  "the print spooler did not accept the report: lp exited with status 1"});
    EXPECT_EQ(read(dir_ / "job"), "second\r\n");
}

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
    PrinterSettings settings(std::vector<std::string> devices, std::string searchPath) {
        PrinterSettings made;
        made.devices = std::move(devices);
        made.searchPath = std::move(searchPath);
        made.writeWait = shortWrite;
        made.spoolerWaits = {shortHandOver, shortQuit, shortGrace};
        return made;
    }
};

TEST_F(LinePrinterTest, UsesTheFirstDeviceThatOpens) {
    fakeSpooler("cat > \"$out/job\"");
    const auto device = dir_ / "usblp0";
    std::ofstream(device).close();
    LinePrinter printer(settings({(dir_ / "lp0").string(), device.string()}, binPath()), loop);
    ASSERT_EQ(printer.open(""), std::nullopt);
    sendText(printer, "ok");
    EXPECT_EQ(printer.endJob(), std::nullopt);
    EXPECT_TRUE(printer.finish(false).empty());
    EXPECT_EQ(read(device), "ok");
    EXPECT_FALSE(exists("job"));
}

TEST_F(LinePrinterTest, FallsBackToTheSpooler) {
    fakeSpooler("cat > \"$out/job\"");
    LinePrinter printer(settings({(dir_ / "lp0").string()}, binPath()), loop);
    ASSERT_EQ(printer.open(""), std::nullopt);
    sendText(printer, "\x82t\xe9\r\n");
    ASSERT_EQ(printer.endJob(), std::nullopt);
    EXPECT_EQ(read(dir_ / "job"), "\xc3\xa9t\xce\x98\r\n");
    EXPECT_TRUE(printer.finish(false).empty());
}

TEST_F(LinePrinterTest, WithNeitherIsDeviceUnavailableAndSaysWhatToDoOnce) {
    LinePrinter printer(settings({(dir_ / "lp0").string()}, emptyPath()), loop);
    EXPECT_EQ(printer.open(""), PrinterFailureKind::DeviceUnavailable);
    EXPECT_EQ(printer.send('x'), PrinterFailureKind::DeviceUnavailable);
    EXPECT_EQ(printer.open(""), PrinterFailureKind::DeviceUnavailable);
    EXPECT_EQ(printer.finish(false),
              std::vector<std::string>{
                  "no printer: no /dev/lp0 or /dev/usb/lp0 to write to, and no lp command on "
                  "PATH; install cups-client for lp, or print to a file with --print-to FILE"});
}

TEST_F(LinePrinterTest, FileNamedByTheUserIsUsedInsteadOfAnyPrinter) {
    fakeSpooler("cat > \"$out/job\"");
    const auto device = dir_ / "lp0";
    std::ofstream(device).close();
    PrinterSettings made = settings({device.string()}, binPath());
    made.printTo = (dir_ / "report.txt").string();
    LinePrinter printer(made, loop);
    ASSERT_EQ(printer.open(""), std::nullopt);
    sendText(printer, "report\r\n");
    ASSERT_EQ(printer.endJob(), std::nullopt);
    EXPECT_TRUE(printer.finish(false).empty());
    EXPECT_EQ(read(dir_ / "report.txt"), "report\r\n");
    EXPECT_EQ(read(device), "");
    EXPECT_FALSE(exists("job"));
}

TEST_F(LinePrinterTest, ReportsTheJobsTheSpoolerRefusedOnceEach) {
    fakeSpooler("cat > /dev/null\necho 'lp: The printer or class does not exist.' >&2\nexit 1");
    LinePrinter printer(settings({}, binPath()), loop);
    for (int job = 0; job < 2; ++job) {
        ASSERT_EQ(printer.open(""), std::nullopt);
        sendText(printer, "report\r\n");
        EXPECT_EQ(printer.endJob(), PrinterFailureKind::DeviceIoError);
        printer.close();
    }
    EXPECT_EQ(printer.finish(false),
              std::vector<std::string>{"the print spooler did not accept the report: lp: The "
                                       "printer or class does not exist."});
}

}  // namespace
}  // namespace varno
