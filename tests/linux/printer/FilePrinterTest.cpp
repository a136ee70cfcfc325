// The reports' text in a file (--print-to FILE): the spooler's text, the
// session's first report replacing the file and later ones appended, each
// report whole or not at all, one program at a time on a file, and a name
// that no longer leads to the file told as a failure.
#include "linux/printer/FilePrinter.h"
#include "linux/printer/WholeReportFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace varno {
namespace {

namespace fs = std::filesystem;

// Tests put this text into the file before a session starts, so that its presence or absence
// afterwards shows whether the file was left alone or replaced.
const std::string olderSession = "an older session's reports\r\n";

class FilePrinterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array,
        // and dir_ may be set from it only after the call.
        char pattern[] = "/tmp/varno-file-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The overload with an error code does not throw on a failed removal, which would
        // otherwise end the test with an exception from its clean-up.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    static void sendText(PrinterPort& printer, const std::string& text) {
        for (char c : text) {
            ASSERT_EQ(printer.send(static_cast<std::uint8_t>(c)), std::nullopt);
        }
    }
    // Opens a job, prints the text and ends the job.
    static PrinterOutcome printReport(PrinterPort& printer, const std::string& text) {
        if (auto failure = printer.open("")) {
            return failure;
        }
        sendText(printer, text);
        return printer.endJob();
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // Every name in the folder: no hidden file is left behind.
    std::vector<std::string> names(const fs::path& folder) const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir_;
};

TEST_F(FilePrinterTest, FirstReportReplacesTheFileAndLaterOnesAreAppended) {
    const auto path = dir_ / "report.txt";
    write(path, olderSession);
    WholeReportFile<FilePrinter> printer(path.string());
    ASSERT_EQ(printer.open("FIRST"), std::nullopt);
    sendText(printer, "one \x9c\r\n\x0c\r\n");
    // Nothing reaches the file before the report ends.
    EXPECT_EQ(read(path), olderSession);
    ASSERT_EQ(printer.endJob(), std::nullopt);
    // Complete on disk once the report has ended, as the spooler gets it.
    EXPECT_EQ(read(path), "one \xc2\xa3\r\n\x0c");
    ASSERT_EQ(printReport(printer, "\r\ntwo\r\n"), std::nullopt);
    EXPECT_TRUE(printer.finish(false).empty());
    EXPECT_EQ(read(path), "one \xc2\xa3\r\n\x0c\r\ntwo\r\n");
    EXPECT_EQ(names(dir_), std::vector<std::string>{"report.txt"});
}

TEST_F(FilePrinterTest, FileKeepsItsModeOrGetsTheOneTheUsersUmaskLeaves) {
    const auto kept = dir_ / "kept.txt";
    write(kept, olderSession);
    ASSERT_EQ(chmod(kept.c_str(), 0604), 0);
    const mode_t previous = umask(027);
    WholeReportFile<FilePrinter> keeping(kept.string());
    WholeReportFile<FilePrinter> creating((dir_ / "new.txt").string());
    const auto keptPrinted = printReport(keeping, "a\r\n");
    const auto newPrinted = printReport(creating, "a\r\n");
    umask(previous);
    ASSERT_EQ(keptPrinted, std::nullopt);
    ASSERT_EQ(newPrinted, std::nullopt);
    struct stat status {};
    ASSERT_EQ(stat(kept.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0604u);
    ASSERT_EQ(stat((dir_ / "new.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST_F(FilePrinterTest, SymbolicLinkIsFollowedAndStaysALink) {
    const auto target = dir_ / "target.txt";
    const auto link = dir_ / "link.txt";
    write(target, olderSession);
    fs::create_symlink(target, link);
    WholeReportFile<FilePrinter> printer(link.string());
    ASSERT_EQ(printReport(printer, "one\r\n"), std::nullopt);
    ASSERT_EQ(printReport(printer, "two\r\n"), std::nullopt);
    EXPECT_TRUE(printer.finish(false).empty());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(target), "one\r\ntwo\r\n");
}

TEST_F(FilePrinterTest, FileThatCannotBeOpenedIsDeviceUnavailableAndSaysWhy) {
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string why;
    };
    const Case cases[] = {
        {(dir_ / "no-such-folder" / "report.txt").string(), "No such file or directory"},
        {dir_.string(), "Is a directory"},
        // Nobody reads it: the open must not wait for a reader.
        {(dir_ / "fifo").string(), "it is a FIFO that nobody reads"},
        {"/dev/null", "not a regular file"},
    };
    for (const Case& c : cases) {
        WholeReportFile<FilePrinter> printer(c.path);
        EXPECT_EQ(printer.open(""), PrinterFailureKind::DeviceUnavailable) << c.path;
        EXPECT_EQ(printer.send('x'), PrinterFailureKind::DeviceUnavailable) << c.path;
        EXPECT_EQ(printer.finish(false),
                  std::vector<std::string>{"cannot print to " + c.path + ": " + c.why});
    }
}

TEST_F(FilePrinterTest, SecondProgramOnTheFileIsAPrinterFailureUntilTheFirstEnds) {
    const auto path = dir_ / "report.txt";
    WholeReportFile<FilePrinter> first(path.string());
    ASSERT_EQ(printReport(first, "first\r\n"), std::nullopt);
    // Between its reports the first still holds the file.
    WholeReportFile<FilePrinter> second(path.string());
    EXPECT_EQ(second.open(""), PrinterFailureKind::DeviceUnavailable);
    EXPECT_EQ(second.finish(false),
              std::vector<std::string>{"cannot print to " + path.string() +
                                       ": another program is printing into it"});
    ASSERT_EQ(printReport(first, "more\r\n"), std::nullopt);
    EXPECT_EQ(read(path), "first\r\nmore\r\n");
    EXPECT_TRUE(first.finish(false).empty());
    // Once the first has ended, another session may print into it.
    WholeReportFile<FilePrinter> third(path.string());
    ASSERT_EQ(printReport(third, "third\r\n"), std::nullopt);
    EXPECT_TRUE(third.finish(false).empty());
    EXPECT_EQ(read(path), "third\r\n");
}

TEST_F(FilePrinterTest, SecondProcessOnTheFileIsRefusedToo) {
    const auto path = dir_ / "report.txt";
    WholeReportFile<FilePrinter> first(path.string());
    ASSERT_EQ(printReport(first, "first\r\n"), std::nullopt);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        WholeReportFile<FilePrinter> second(path.string());
        _exit(second.open("") == PrinterFailureKind::DeviceUnavailable ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read(path), "first\r\n");
}

// A report that does not end, after none or one report of the session:
// cut off at the program's end, or dropped after a printer failure.
TEST_F(FilePrinterTest, ReportCutOffLeavesTheFileAsItWasBeforeIt) {
    struct Case {
        const char* name;
        bool existed;
        bool reportBefore;
        bool cutAtTheEnd;
    };
    const Case cases[] = {
        {"older file, first report cut off", true, false, true},
        {"older file, first report dropped", true, false, false},
        {"second report cut off", true, true, true},
        {"second report dropped", false, true, false},
        {"new file, first report cut off", false, false, true},
        {"new file, first report dropped", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir_ / "report.txt";
        fs::remove(path);
        if (c.existed) {
            write(path, olderSession);
        }
        std::string expected = c.existed ? olderSession : "";
        std::vector<std::string> problems;
        {
            WholeReportFile<FilePrinter> printer(path.string());
            if (c.reportBefore) {
                ASSERT_EQ(printReport(printer, "whole\r\n\x0c"), std::nullopt);
                expected = "whole\r\n\x0c";
            }
            ASSERT_EQ(printer.open(""), std::nullopt);
            sendText(printer, "cut\r\nhal");
            if (!c.cutAtTheEnd) {
                printer.close();
            }
            problems = printer.finish(c.cutAtTheEnd);
        }
        EXPECT_EQ(fs::exists(path), c.existed || c.reportBefore);
        EXPECT_EQ(read(path), expected);
        EXPECT_EQ(problems, std::vector<std::string>{
                                c.cutAtTheEnd ? "the unfinished report was not printed"
                                              : "a report cut off by a failure was not printed"});
        EXPECT_EQ(names(dir_).size(), fs::exists(path) ? 1u : 0u);
    }
}

// The file may grow to `limit` bytes only: the write of a longer report
// fails as on a full file system.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored, write fails with EFBIG and the printer gets an error it can report.
        previousSignal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit small = previous_;
        // Only the soft limit is lowered. An ordinary process may raise it again up to the hard
        // one, which the destructor depends on.
        small.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        // The limit goes back up before the signal does, so the low limit and the deadly default
        // action are not in force together.
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    sighandler_t previousSignal_ = nullptr;
};

// The file's own writing, the whole report handed to it as the report's end
// hands it over: a limit on the size of files then holds for the file alone.
PrinterOutcome deliverTo(FilePrinter& file, const std::string& text) {
    PrintingNotes notes;
    if (PrinterOutcome problem = file.prepare(notes)) {
        return problem;
    }
    return file.deliver({"title", text}, notes);
}

TEST_F(FilePrinterTest, ReportThatCannotBeWrittenLeavesTheFileAsItWasBeforeIt) {
    const auto path = dir_ / "report.txt";
    write(path, olderSession);
    FilePrinter printer(path.string());
    const std::string longReport(100, 'x');
    const std::string why = "cannot write to " + path.string() + ": File too large";
    const auto printReport = [](FilePrinter& file, const std::string& text) {
        return deliverTo(file, text);
    };
    {
        // The first report replaces the file: the new one cannot be written.
        FileSizeLimit limit(50);
        const PrinterOutcome problem = printReport(printer, longReport + "\r\n");
        EXPECT_EQ(problem, PrinterFailureKind::DeviceIoError);
        EXPECT_EQ(problem ? problem->reason : "", why);
    }
    EXPECT_EQ(read(path), olderSession);
    EXPECT_EQ(names(dir_), std::vector<std::string>{"report.txt"});
    ASSERT_EQ(printReport(printer, "first\r\n"), std::nullopt);
    {
        // A later report is appended: what was written of it is cut off again.
        FileSizeLimit limit(50);
        const PrinterOutcome problem = printReport(printer, longReport + "\r\n");
        EXPECT_EQ(problem, PrinterFailureKind::DeviceIoError);
        EXPECT_EQ(problem ? problem->reason : "", why);
    }
    EXPECT_EQ(read(path), "first\r\n");
    ASSERT_EQ(printReport(printer, "second\r\n"), std::nullopt);
    EXPECT_EQ(read(path), "first\r\nsecond\r\n");
}

// A real full file system, where this test may mount a small one.
TEST_F(FilePrinterTest, FullFileSystemLeavesTheFileAsItWasBeforeTheReport) {
    const auto mounted = dir_ / "small";
    fs::create_directory(mounted);
    if (mount("tmpfs", mounted.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    }
    struct Unmount {
        fs::path at;
        ~Unmount() { umount(at.c_str()); }
    } unmount{mounted};
    const auto path = mounted / "report.txt";
    {
        WholeReportFile<FilePrinter> printer(path.string());
        const std::string page(20'000, 'x');
        ASSERT_EQ(printReport(printer, page + "\r\n"), std::nullopt);
        const std::string report = read(path);
        // 64 KB hold the first report and this one only in part.
        EXPECT_EQ(printReport(printer, page + page + page + "\r\n"),
                  PrinterFailureKind::DeviceIoError);
        EXPECT_EQ(read(path), report);
        EXPECT_EQ(printer.finish(false),
                  std::vector<std::string>{"cannot write to " + path.string() +
                                           ": No space left on device"});
    }
    EXPECT_EQ(names(mounted), std::vector<std::string>{"report.txt"});
}

TEST_F(FilePrinterTest, NameThatNoLongerLeadsToTheFileIsAFailureAtTheReportsEnd) {
    struct Case {
        const char* name;
        void (*change)(const fs::path& folder, const fs::path& file);
        // What the name leads to afterwards, if anything; the report is in no file.
        std::optional<std::string> atTheName;
    };
    const Case cases[] = {
        {"removed", [](const fs::path&, const fs::path& file) { fs::remove(file); }, {}},
        {"renamed",
         [](const fs::path& folder, const fs::path& file) { fs::rename(file, folder / "moved"); },
         {}},
        {"replaced",
         [](const fs::path&, const fs::path& file) {
             fs::remove(file);
             std::ofstream(file) << "another\n";
         },
         "another\n"},
        {"its folder removed",
         [](const fs::path& folder, const fs::path&) { fs::remove_all(folder); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = dir_ / "folder";
        fs::create_directory(folder);
        const auto path = folder / "report.txt";
        WholeReportFile<FilePrinter> printer(path.string());
        ASSERT_EQ(printReport(printer, "first\r\n"), std::nullopt);
        ASSERT_EQ(printer.open(""), std::nullopt);
        sendText(printer, "second\r\n");
        c.change(folder, path);
        EXPECT_EQ(printer.endJob(), PrinterFailureKind::DeviceIoError);
        EXPECT_EQ(printer.finish(false),
                  std::vector<std::string>{
                      "cannot write to " + path.string() +
                      ": the file was removed or renamed while the report was printed"});
        EXPECT_EQ(fs::exists(path), c.atTheName.has_value());
        if (c.atTheName) {
            EXPECT_EQ(read(path), *c.atTheName);
        }
        if (fs::exists(folder / "moved")) {
            EXPECT_EQ(read(folder / "moved"), "first\r\n");
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
}

}  // namespace
}  // namespace varno
