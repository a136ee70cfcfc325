// --print-to FILE in the real program: a file another program holds is a
// printer error with its reason, and a report cut off by a signal leaves the
// file as it was before that report.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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
                  .withRedirections("--print-to '" + file + "'"));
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
    ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    typeKeys("2");
    ASSERT_TRUE(waitForText(17, "Enter FIRST PAYMENT Date of loan"));
    typeKeys("01/01/1995\r100000\r0\r8.5\r1\r+0\r0\r1\r");
    ASSERT_TRUE(waitForText(2, "This amortization is for (enter name) "));
    typeKeys("a\r");
    ASSERT_TRUE(waitForText(11, "PRINTER ERROR .... RETURN TO START"));
    ASSERT_TRUE(waitForText(17, " Enter FIRST PAYMENT Date of loan"));
    typeKeys("x\r");
    ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
    typeKeys("3");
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
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"report.txt"});
}

}  // namespace
}  // namespace varno::e2e
