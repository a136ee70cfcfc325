// --print-to FILE in the real program: a file another program holds is a
// printer error with its reason, and a report cut off by a signal leaves the
// file as it was before that report.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/PrintedRun.h"

namespace varno::e2e {
namespace {

using std::chrono::milliseconds;

class PrintToFileWholeE2eTest : public PrintedRunE2eTest {
  protected:
    // The program with --print-to FILE and no lp on its PATH.
    void startPrintingTo(const std::string& file) {
        const std::string noSpooler = scratchDir() + "/no-lp";
        std::filesystem::create_directories(noSpooler);
        start(StartOptions()
                  .withVariable("PATH=" + noSpooler)
                  .withVariable("PAPERSIZE=letter")
                  .withRedirections("--print-to '" + file + "'"));
    }
    // After the printer error: the loan terms left for the menu, and quit.
    void fromThePrinterErrorToTheEnd() {
        ASSERT_TRUE(waitForText(17, " Enter FIRST PAYMENT Date of loan"));
        typeKeys("x\r");
        ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
        typeKeys("3");
    }
};

TEST_F(PrintToFileWholeE2eTest, FileAnotherProgramPrintsIntoIsAPrinterErrorWithTheReason) {
    const std::string file = scratchDir() + "/report.txt";
    std::ofstream(file) << "the other program's report\r\n";
    // This test is the other program: it holds the file's lock.
    const int held = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    startPrintingTo(file);
    ASSERT_NO_FATAL_FAILURE(printedRunToTheName("a"));
    ASSERT_TRUE(waitForText(11, "PRINTER ERROR .... RETURN TO START"));
    ASSERT_NO_FATAL_FAILURE(fromThePrinterErrorToTheEnd());
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_TRUE(terminalRestored());
    EXPECT_TRUE(saidAfterTheProgram("varno: cannot print to " + file +
                                    ": another program is printing into it"));
    ::close(held);
    EXPECT_EQ(fileText(file), "the other program's report\r\n");
}

TEST_F(PrintToFileWholeE2eTest, SigtermInASecondReportLeavesTheFileWithTheFirstWhole) {
    const std::string folder = scratchDir() + "/out";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/report.txt";
    std::ofstream(file) << "an older session's reports\r\n";
    startPrintingTo(file);
    // A heading left at the months prompt is a report of its own.
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(30, "kept"));
    typeKeys("x\r");
    ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    const std::string first = fileText(file);
    EXPECT_NE(first.find("This amortization is for >> KEPT"), std::string::npos);
    EXPECT_EQ(first.find("older session"), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(30, "cut"));
    const pid_t program = programPid();
    typeKeys("\r");
    // Two years into the schedule.
    ASSERT_TRUE(waitForText(7, " 1997 ", milliseconds(30000)));
    ASSERT_EQ(kill(program, SIGTERM), 0);
    EXPECT_EQ(waitForExit(), 128 + SIGTERM);
    EXPECT_TRUE(terminalRestored());
    EXPECT_TRUE(saidAfterTheProgram("varno: the unfinished report was not printed"));
    EXPECT_EQ(fileText(file), first);
    // Nothing else is left beside it.
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"report.txt"});
}

// The file size limit of the processes this test starts from now on, put
// back when it goes; SIGXFSZ keeps its default, as a shell leaves it.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit small = previous_;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
};

struct LimitCase {
    const char* name;
    const char* file;
    // What standard error says after "varno: ".
    const char* said;
};

void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.file;
}

class PrintToFileLimitE2eTest : public PrintToFileWholeE2eTest,
                                public ::testing::WithParamInterface<LimitCase> {};

// `ulimit -f 1`: the program is not ended by SIGXFSZ; the report is a
// printer error with its reason, and the file is as it was before it.
TEST_P(PrintToFileLimitE2eTest, FileSizeLimitIsAPrinterErrorAndLeavesTheFileAsItWas) {
    const std::string folder = scratchDir() + "/out";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/" + GetParam().file;
    std::ofstream(file) << "an older session's report\r\n";
    {
        // Taken by the terminal multiplexer's server, started here, and so by the program.
        FileSizeLimit limit(1024);
        startPrintingTo(file);
    }
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(1, "limited"));
    typeKeys("\r");
    // The report ends once the end-of-schedule selection is answered.
    ASSERT_TRUE(waitForText(22, "SELECTION:", milliseconds(20000)));
    typeKeys("2\r");
    ASSERT_TRUE(waitForText(11, "PRINTER ERROR .... RETURN TO START", milliseconds(20000)));
    ASSERT_NO_FATAL_FAILURE(fromThePrinterErrorToTheEnd());
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_TRUE(
        saidAfterTheProgram("varno: " + std::string(GetParam().said) + file + ": File too large"));
    EXPECT_EQ(fileText(file), "an older session's report\r\n");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{GetParam().file});
}

INSTANTIATE_TEST_SUITE_P(Files, PrintToFileLimitE2eTest,
                         ::testing::Values(LimitCase{"Text", "report.txt", "cannot write to "},
                                           LimitCase{"Pdf", "report.pdf", "cannot write "}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CrashCase {
    const char* name;
    const char* file;
    int signal;
    // Said on standard error, if anything can be.
    const char* said;
};

void PrintTo(const CrashCase& c, std::ostream* out) {
    *out << c.file << " " << strsignal(c.signal);
}

class PrintToFileCrashE2eTest : public PrintToFileWholeE2eTest,
                                public ::testing::WithParamInterface<CrashCase> {};

// A crash while a report is under way: the report is lost with the program,
// standard error says so where the program lives to say it, and nothing is
// left in the folder but the file as it was.
TEST_P(PrintToFileCrashE2eTest, CrashInAReportLeavesTheFileAsItWasAndSaysSo) {
    const std::string folder = scratchDir() + "/out";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/" + GetParam().file;
    std::ofstream(file) << "an older session's report\r\n";
    startPrintingTo(file);
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(30, "crashed"));
    const pid_t program = programPid();
    typeKeys("\r");
    ASSERT_TRUE(waitForText(7, " 1996 ", milliseconds(30000)));
    ASSERT_EQ(kill(program, GetParam().signal), 0);
    EXPECT_EQ(waitForExit(), 128 + GetParam().signal);
    if (*GetParam().said != '\0') {
        EXPECT_TRUE(saidAfterTheProgram(GetParam().said));
    }
    EXPECT_EQ(fileText(file), "an older session's report\r\n");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{GetParam().file});
}

INSTANTIATE_TEST_SUITE_P(
    Signals, PrintToFileCrashE2eTest,
    ::testing::Values(CrashCase{"TextKill", "report.txt", SIGKILL, ""},
                      CrashCase{"TextUsr1", "report.txt", SIGUSR1,
                                "varno: the unfinished report was not printed"},
                      CrashCase{"PdfKill", "report.pdf", SIGKILL, ""},
                      CrashCase{"PdfUsr1", "report.pdf", SIGUSR1,
                                "varno: the unfinished report was not printed"}),
    [](const auto& info) { return std::string(info.param.name); });

// The sanitizers' own checks open descriptors (a pipe to test memory) and
// report false faults when none is left: the cases that leave the program
// few descriptors run in the normal build only.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool fewDescriptorsTestable = false;
#else
constexpr bool fewDescriptorsTestable = true;
#endif

// The smallest descriptor limit under which the process can open `free`
// more files (new descriptors take the lowest numbers free).
rlim_t limitLeaving(pid_t pid, int free) {
    std::vector<int> used;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        used.push_back(std::stoi(entry.path().filename().string()));
    }
    rlim_t limit = 0;
    for (int unused = 0; unused < free || std::count(used.begin(), used.end(), limit) != 0;) {
        if (std::count(used.begin(), used.end(), limit) == 0) {
            ++unused;
        }
        ++limit;
    }
    return limit;
}

struct HeadingCase {
    const char* name;
    const char* file;
    // Made in the folder before the program starts.
    void (*make)(const std::string& folder);
    // The descriptors the program may still open once at the menu; -1: any.
    int freeDescriptors;
    // Said after "cannot print to FILE: ", the whole reason or a part of it.
    const char* why;
};

void PrintTo(const HeadingCase& c, std::ostream* out) {
    *out << c.name;
}

class PrintToFileHeadingE2eTest : public PrintToFileWholeE2eTest,
                                  public ::testing::WithParamInterface<HeadingCase> {};

// What the report's end would need and cannot have is a printer error at
// the report's heading, right after the name, with the reason, not after
// the whole report; the folder is as it was.
TEST_P(PrintToFileHeadingE2eTest, WhatTheEndWouldLackFailsAtTheHeading) {
    const std::string folder = scratchDir() + "/out";
    std::filesystem::create_directories(folder);
    GetParam().make(folder);
    const std::vector<std::string> before = namesIn(folder);
    const std::string file = folder + "/" + GetParam().file;
    startPrintingTo(file);
    ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    if (GetParam().freeDescriptors >= 0) {
        if (!fewDescriptorsTestable) {
            GTEST_SKIP() << "the sanitizers need descriptors of their own";
        }
        const pid_t program = programPid();
        const rlim_t limit = limitLeaving(program, GetParam().freeDescriptors);
        const rlimit few{limit, limit};
        ASSERT_EQ(prlimit(program, RLIMIT_NOFILE, &few, nullptr), 0);
    }
    ASSERT_NO_FATAL_FAILURE(printedRunToTheName("a"));
    ASSERT_TRUE(waitForText(11, "PRINTER ERROR .... RETURN TO START"));
    EXPECT_FALSE(waitForTextAnywhere("Press any key to continue", milliseconds(0)));
    ASSERT_NO_FATAL_FAILURE(fromThePrinterErrorToTheEnd());
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_TRUE(saidAfterTheProgram("varno: cannot print to " + file + ": "));
    EXPECT_TRUE(saidAfterTheProgram(GetParam().why));
    EXPECT_EQ(namesIn(folder), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintToFileHeadingE2eTest,
    ::testing::Values(HeadingCase{"PdfNamingAFolder", "dir.pdf",
                                  [](const std::string& folder) {
                                      std::filesystem::create_directory(folder + "/dir.pdf");
                                  },
                                  -1, "Is a directory"},
                      HeadingCase{"TextWithNoDescriptorLeft", "report.txt",
                                  [](const std::string&) {}, 0, "Too many open files"},
                      HeadingCase{"PdfWithNoDescriptorLeft", "report.pdf",
                                  [](const std::string&) {}, 0, "Too many open files"},
                      // The PDF writer is loaded, but fontconfig cannot read its files.
                      HeadingCase{"PdfWithOneDescriptorLeft", "report.pdf",
                                  [](const std::string&) {}, 1,
                                  "no font found for \"DejaVu Sans Mono\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever descriptors are left, a PDF report fails at its heading or is
// written whole at its end: the end needs no descriptor the heading had not.
TEST_F(PrintToFileWholeE2eTest, PdfReportWithFewDescriptorsFailsAtTheHeadingOrIsWrittenWhole) {
    if (!fewDescriptorsTestable) {
        GTEST_SKIP() << "the sanitizers need descriptors of their own";
    }
    const std::string folder = scratchDir() + "/out";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/report.pdf";
    bool someWritten = false;
    for (int free = 1; free <= 6; ++free) {
        SCOPED_TRACE(free);
        std::filesystem::remove(file);
        startPrintingTo(file);
        ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
        const pid_t program = programPid();
        const rlim_t limit = limitLeaving(program, free);
        const rlimit few{limit, limit};
        ASSERT_EQ(prlimit(program, RLIMIT_NOFILE, &few, nullptr), 0);
        ASSERT_NO_FATAL_FAILURE(printedRunToTheName("a"));
        ASSERT_TRUE(waitForScreen(
            [](const std::vector<std::string>& rows) {
                return rows[10].find("PRINTER ERROR") != std::string::npos ||
                       squeezed(rows[1] + rows[2] + rows[3]).find("Pressanykeytocontinue") !=
                           std::string::npos;
            },
            "the printer error or the heading's prompt"));
        if (waitForText(11, "PRINTER ERROR .... RETURN TO START", milliseconds(0))) {
            ASSERT_NO_FATAL_FAILURE(fromThePrinterErrorToTheEnd());
        } else {
            typeKeys("\r");
            ASSERT_TRUE(waitForText(2, "PRESS ENTER ? "));
            typeKeys("\r");
            ASSERT_TRUE(waitForTextAnywhere("How many months to display/print"));
            ASSERT_NO_FATAL_FAILURE(allMonthsToTheSelection());
            typeKeys("3\r");
            someWritten = true;
        }
        EXPECT_EQ(waitForExit(), 0);
        EXPECT_FALSE(waitForTextAnywhere("cannot write", milliseconds(200)));
        EXPECT_EQ(namesIn(folder).size(), std::filesystem::exists(file) ? 1u : 0u);
    }
    EXPECT_TRUE(someWritten);
}

}  // namespace
}  // namespace varno::e2e
