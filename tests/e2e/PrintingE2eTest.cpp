// The printer channel of the real program through the system's spooler: the
// report goes to `lp` as one job when the program ends, and a job that `lp`
// refuses is reported once the terminal is back.
#include <fstream>

#include "e2e/VarnoE2eTest.h"

namespace varno::e2e {
namespace {

class PrintingE2eTest : public VarnoE2eTest {
  protected:
    // From the menu: a printed run of 100000 at 8.5 % for 30 years, its
    // heading printed, then X at the months prompt back to the menu, and
    // "3" to quit.
    void printHeadingAndQuit(const std::string& pathVariable) {
        start(StartOptions().withVariable(pathVariable));
        ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
        typeKeys("2");
        ASSERT_TRUE(waitForText(15, "YOU MUST ENTER THE DATE BELOW CORRECTLY"));
        typeKeys("01/01/1995\r100000\r0\r8.5\r30\r");
        // The program has Caps Lock on: letters typed without Shift come as capitals.
        typeKeys("+0\r0\r1\rtest borrower\r\r\r");
        ASSERT_TRUE(waitForTextAnywhere("How many months to display/print"));
        typeKeys("x\r");
        ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
        typeKeys("3");
    }
    std::string job() {
        std::ifstream in(scratchDir() + "/job", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(PrintingE2eTest, ReportGoesToTheSpoolerAsOneJobAtTheEnd) {
    printHeadingAndQuit(fakeSpooler("cat > \"$out/job\"\necho 'request id is fake-1' >&2"));
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_TRUE(terminalRestored());
    const std::string printed = job();
    EXPECT_NE(printed.find("******* VARNO 6.3"), std::string::npos) << printed;
    EXPECT_NE(printed.find("This amortization is for >> TEST BORROWER"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("\r\n"), std::string::npos);
    // lp's own messages never reach the screen.
    EXPECT_FALSE(waitForTextAnywhere("request id", std::chrono::milliseconds(200)));
}

TEST_F(PrintingE2eTest, JobTheSpoolerRefusesIsReportedAfterTheTerminalIsRestored) {
    printHeadingAndQuit(fakeSpooler(
        "cat > \"$out/job\"\necho 'lp: Error - no default destination available.' >&2\nexit 1"));
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_TRUE(terminalRestored());
    // On the restored screen, wrapped at 80 columns.
    const std::string message =
        "varno: the print spooler did not accept the report: lp: Error - no default destination "
        "available.";
    EXPECT_TRUE(waitForScreen(
        [&](const std::vector<std::string>& rows) {
            if (rows.size() < 2) {
                return false;
            }
            std::string second = rows[1];
            second.erase(second.find_last_not_of(' ') + 1);
            return rows[0] + second == message;
        },
        "the spooler's refusal on rows 1 and 2"));
}

}  // namespace
}  // namespace varno::e2e
