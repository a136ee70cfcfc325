// The program on a pseudo-terminal that stops reading: its first screen is
// read, then nothing more while it is made to draw whole screens again and
// again (400 size changes, a key now and then). A signal that asks it to end,
// or a Ctrl+C typed, still ends it at once with its status, and the line
// settings are put back. A terminal that reads slowly gets the last screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "e2e/PrivateSpooler.h"
#include "e2e/ThirtyYearRun.h"
#include "e2e/TmuxSession.h"
#include "e2e/VarnoE2eTest.h"

namespace varno::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int execFailed = 127;

// The program on a pseudo-terminal of its own, which this side reads only
// when told to.
class ProgramOnPty {
  public:
    // `environment` is added to the program's ("NAME=value" each).
    explicit ProgramOnPty(std::vector<std::string> environment = {},
                          const char* term = "xterm-256color") {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            setenv("TERM", term, 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            for (std::string& variable : environment) {
                putenv(variable.data());
            }
            const std::string binary = varnoBinary();
            execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
            _exit(execFailed);
        }
        // The terminal's own side, to read its line settings once the
        // program has ended.
        if (master_ >= 0) {
            terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        }
    }
    ~ProgramOnPty() {
        if (pid_ > 0 && !status_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        for (int fd : {master_, terminal_}) {
            if (fd >= 0) {
                close(fd);
            }
        }
    }
    ProgramOnPty(const ProgramOnPty&) = delete;
    ProgramOnPty& operator=(const ProgramOnPty&) = delete;

    bool started() const { return pid_ > 0 && master_ >= 0 && terminal_ >= 0; }
    pid_t pid() const { return pid_; }

    // Reads until the text has come, for the limit at most.
    bool readUntil(const std::string& text, std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (received_.find(text) == std::string::npos && Clock::now() < end) {
            readFor(10ms);
        }
        return received_.find(text) != std::string::npos;
    }
    // Reads `bytesPerSecond` at most, in small reads, for `length`.
    // Reads `bytesPerSecond` at most, in small reads, for `length`.
    void readSlowly(std::size_t bytesPerSecond, std::chrono::milliseconds length) {
        const auto end = Clock::now() + length;
        const std::size_t chunk = bytesPerSecond / 20;
        while (Clock::now() < end) {
            readFor(0ms, chunk);
            std::this_thread::sleep_for(50ms);
        }
    }
    // Reads until the terminal has been quiet for `quiet`.
    void readUntilQuiet(std::chrono::milliseconds quiet) {
        for (std::size_t before = all_.size() + 1; before != all_.size();) {
            before = all_.size();
            const auto end = Clock::now() + quiet;
            while (Clock::now() < end) {
                readFor(10ms);
            }
        }
    }
    // Everything the program wrote that was read.
    const std::string& everything() const { return all_; }

    // Types the keys once the text has come.
    ::testing::AssertionResult typeAfter(const std::string& text, const std::string& keys) {
        if (!readUntil(text, 10s)) {
            return ::testing::AssertionFailure() << "\"" << text << "\" did not come";
        }
        received_.clear();
        type(keys);
        return ::testing::AssertionSuccess();
    }
    // Reads the terminal until the file exists, for the limit at most.
    bool readUntilFile(const std::filesystem::path& file, std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (!std::filesystem::exists(file) && Clock::now() < end) {
            readFor(10ms);
        }
        return std::filesystem::exists(file);
    }

    void type(const std::string& bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // The terminal changes its size; the program is told by SIGWINCH.
    void resize(int rows, int columns) {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(columns);
        ioctl(master_, TIOCSWINSZ, &size);
    }
    // Whole screens for a terminal that reads none of them, and a key now
    // and then (Escape, which the menu ignores as no choice).
    void floodWithoutReading() {
        for (int change = 0; change < 400; ++change) {
            resize(change % 2 == 0 ? 30 : 25, change % 2 == 0 ? 100 : 80);
            if (change % 50 == 0) {
                type("\x1b");
            }
            std::this_thread::sleep_for(1ms);
        }
    }
    // Whether the program waits to write to the terminal now (a blocking
    // write(2): system call 1 in its /proc entry).
    bool blockedInWrite() const {
        std::ifstream syscall("/proc/" + std::to_string(pid_) + "/syscall");
        int number = -1;
        syscall >> number;
        return number == 1;
    }

    // Waits for the program to end, for the limit at most, without reading
    // the terminal; its exit status (128 + N when a signal ended it).
    std::optional<int> endWithin(std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return status_;
            }
            std::this_thread::sleep_for(1ms);
        }
        return std::nullopt;
    }
    termios lineSettings() const {
        termios modes{};
        tcgetattr(terminal_, &modes);
        return modes;
    }

  private:
    void readFor(std::chrono::milliseconds wait, std::size_t most = 65536) {
        pollfd ready{master_, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(wait.count())) <= 0) {
            return;
        }
        std::string buffer(most, '\0');
        const ssize_t length = read(master_, buffer.data(), buffer.size());
        if (length > 0) {
            received_.append(buffer, 0, static_cast<std::size_t>(length));
            all_.append(buffer, 0, static_cast<std::size_t>(length));
        }
    }

    pid_t pid_ = -1;
    int master_ = -1;
    int terminal_ = -1;
    std::string received_;
    std::string all_;
    std::optional<int> status_;
};

struct Ending {
    const char* name;
    int signal;  // 0: a Ctrl+C typed
    int status;
};

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

// Sends the ending and checks that the program ended within 0.2 s with its
// status and the terminal's line settings back, reading nothing meanwhile.
void endsAtOnce(ProgramOnPty& program, const Ending& ending) {
    const auto asked = Clock::now();
    if (ending.signal != 0) {
        kill(program.pid(), ending.signal);
    } else {
        program.type("\x03");
    }
    const std::optional<int> status = program.endWithin(2000ms);
    const auto took = Clock::now() - asked;
    ASSERT_TRUE(status.has_value()) << "still running 2 s after the ending";
    EXPECT_EQ(*status, ending.status);
    EXPECT_LT(took, 200ms) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                           << " ms";
    const termios modes = program.lineSettings();
    EXPECT_EQ(modes.c_lflag & (ICANON | ECHO | ISIG), tcflag_t{ICANON | ECHO | ISIG});
}

class StalledTerminalE2eTest : public ::testing::TestWithParam<Ending> {};

TEST_P(StalledTerminalE2eTest, EndsAtOnceWithItsStatusAndPutsTheLineSettingsBack) {
    const Ending ending = GetParam();
    ProgramOnPty program;
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.readUntil("3) TO QUIT", 10s));
    program.floodWithoutReading();
    // The terminal holds as much as it takes; the program is not in a write.
    std::this_thread::sleep_for(300ms);
    EXPECT_FALSE(program.blockedInWrite());

    endsAtOnce(program, ending);
}

INSTANTIATE_TEST_SUITE_P(Endings, StalledTerminalE2eTest,
                         ::testing::Values(Ending{"Term", SIGTERM, 128 + SIGTERM},
                                           Ending{"Hangup", SIGHUP, 128 + SIGHUP},
                                           Ending{"CtrlC", 0, 130}),
                         [](const auto& info) { return std::string(info.param.name); });

// A terminal that reads a few hundred bytes a second during a whole 30-year run:
// the program keeps its pace, the frames the terminal cannot take are
// replaced by later ones, and what it took, shown on a terminal, ends with
// the run's last screen as the program has it: the selection.
TEST(SlowTerminalE2eTest, ShowsTheRightLastScreen) {
    ProgramOnPty program({}, "tmux-256color");
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.typeAfter("3) TO QUIT", "2"));
    ASSERT_TRUE(program.typeAfter("FIRST PAYMENT", "01/01/1995\r100000\r0\r8.5\r30\r"));
    ASSERT_TRUE(program.typeAfter("Is all the above correct", "+0\r0\r2\r"));
    ASSERT_TRUE(program.typeAfter("How many months", "\r"));
    // The run's 30 years take about 21 s at their pace.
    program.readSlowly(400, 26s);
    program.readUntilQuiet(500ms);

    char file[] = "/tmp/varno-slow-XXXXXX";
    const int fd = mkstemp(file);
    ASSERT_GE(fd, 0);
    const std::string& bytes = program.everything();
    std::printf("the slow terminal took %zu bytes of the run\n", bytes.size());
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    std::vector<std::string> rows;
    {
        TmuxSession shown(std::string("cat ") + file + "; sleep 60", {80, 25}, "tmux-256color");
        std::this_thread::sleep_for(1000ms);
        rows = shown.capture();
    }
    std::remove(file);
    ASSERT_EQ(rows.size(), 25u);
    const auto trimmed = [](std::string row) {
        row.erase(row.find_last_not_of(' ') + 1);
        return row;
    };
    std::string dump;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        dump += std::to_string(r + 1) + "|" + trimmed(rows[r]) + "\n";
    }
    // The selection after the last year, as it stands after the run's scroll.
    std::vector<std::string> expected(25);
    expected[3] = " Year         Month         Pmt.#               Bal.       Int.      Prin";
    expected[18] = std::string(80, '-');
    expected[21] =
        "SELECTION: (1 will continue using ending bal.  2 will allow new input  3 quits)";
    expected[23] = "        1) CONTINUE WITH CURRENT VALUES 2) NEW VALUES OR 3) QUIT  ?";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(trimmed(rows[r]), expected[r]) << "row " << r + 1 << "\n" << dump;
    }
    program.type("3\r");
    EXPECT_EQ(program.endWithin(5000ms), 0);
}

// A printed report handed to a print scheduler that has stopped answering:
// the program waits for it, reading no frame out, when the terminal stops
// reading and the signal comes. It ends at once all the same, and the queue
// holds the whole report or nothing.
class EndingWhileTheSpoolerWaits : public ::testing::TestWithParam<Ending> {
  protected:
    void SetUp() override {
        if (const std::string missing = PrivateSpooler::missing(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        std::string pattern = "/tmp/varno-stalled-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        scratch_ = pattern;
        spooler_ = std::make_unique<PrivateSpooler>(scratch_.string());
        ASSERT_EQ(spooler_->problem(), "");
        ASSERT_TRUE(spooler_->addQueue("varno"));
    }
    void TearDown() override {
        spooler_.reset();
        if (!scratch_.empty()) {
            std::filesystem::remove_all(scratch_);
        }
    }
    std::vector<std::string> printingOnTheQueue() const {
        return {spooler_->serverVariable(), "LPDEST=varno", "HOME=" + scratch_.string()};
    }
    std::filesystem::path scratch_;
    std::unique_ptr<PrivateSpooler> spooler_;
};

TEST_P(EndingWhileTheSpoolerWaits, EndsAtOnceAndQueuesTheWholeReportOrNothing) {
    const Ending ending = GetParam();
    ProgramOnPty program(printingOnTheQueue());
    ASSERT_TRUE(program.started());
    // A printed run of one year, from the menu to the report's end.
    ASSERT_TRUE(program.typeAfter("3) TO QUIT", "2"));
    ASSERT_TRUE(program.typeAfter("FIRST PAYMENT", "01/01/1995\r100000\r0\r8.5\r1\r"));
    ASSERT_TRUE(program.typeAfter("Is all the above correct", "+0\r0\r1\r"));
    ASSERT_TRUE(program.typeAfter("enter name", "a\r"));
    ASSERT_TRUE(program.typeAfter("Press any key to continue", "\r"));
    ASSERT_TRUE(program.typeAfter("PRESS ENTER", "\r"));
    spooler_->freeze();
    ASSERT_TRUE(program.typeAfter("How many months", "x\r"));
    std::this_thread::sleep_for(500ms);

    // From here nothing is read.
    endsAtOnce(program, ending);
    spooler_->thaw();
    std::this_thread::sleep_for(1000ms);
    for (const SpooledJob& job : spooler_->jobs("varno")) {
        EXPECT_TRUE(job.document.ends_with(" ***********\r\n\r\n")) << job.document;
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingWhileTheSpoolerWaits,
                         ::testing::Values(Ending{"Term", SIGTERM, 128 + SIGTERM},
                                           Ending{"Hangup", SIGHUP, 128 + SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varno::e2e
