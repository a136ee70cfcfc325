// Printing through the real `lp` to a real CUPS: a raw queue, whose job must
// hold exactly the golden report's first years, and a cups-pdf queue, whose PDF must have
// exactly the report's pages, with no empty one at the end. The queues come
// from scripts/setup-test-printers.sh (CI runs it); where they are missing
// the tests skip, except in CI, where they fail.
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "e2e/Command.h"
#include "e2e/PrintedRun.h"

namespace varno::e2e {
namespace {

using std::chrono::milliseconds;

const std::string rawQueue = "varno-raw";
const std::string pdfQueue = "varno-pdf";
const std::filesystem::path spoolDirectory = "/var/spool/cups";
const std::filesystem::path cupsPdfSettings = "/etc/cups/cups-pdf.conf";
const std::string setUpHint =
    "as root, run scripts/setup-test-printers.sh: it installs cups, cups-client, "
    "printer-driver-cups-pdf and poppler-utils, starts cupsd and adds the queues varno-raw and "
    "varno-pdf";
// cups-pdf turns a job into a PDF after lp has handed it over.
constexpr milliseconds pdfLimit{60000};

// The names of the files in a folder, or none.
std::set<std::string> filesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Where cups-pdf writes this user's files: the Out setting of its
// configuration, with ${HOME} and ${USER} filled in.
std::filesystem::path cupsPdfFolder() {
    std::string out = "/var/spool/cups-pdf/${USER}";
    std::ifstream settings(cupsPdfSettings);
    for (std::string line; std::getline(settings, line);) {
        if (line.starts_with("Out ")) {
            out = line.substr(4);
        }
    }
    const passwd* user = getpwuid(getuid());
    const std::string home = user != nullptr ? user->pw_dir : "";
    const std::string name = user != nullptr ? user->pw_name : "";
    out = std::regex_replace(out, std::regex("\\$\\{HOME\\}"), home);
    return std::regex_replace(out, std::regex("\\$\\{USER\\}"), name);
}

class CupsPrintingE2eTest : public PrintedRunE2eTest {
  protected:
    void SetUp() override {
        PrintedRunE2eTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Without the CUPS commands (a system with no CUPS at all) nothing
        // is set up either.
        std::string missing;
        for (const char* command : {"lpstat", "lp", "pdfinfo"}) {
            if (missing.empty() && !onPath(command)) {
                missing = std::string("no ") + command + " on PATH";
            }
        }
        for (const std::string& queue : {rawQueue, pdfQueue}) {
            if (missing.empty() && runCommand({"lpstat", "-p", queue}).status != 0) {
                missing = "no CUPS queue " + queue;
            }
        }
        if (missing.empty() && access(spoolDirectory.c_str(), R_OK | X_OK) != 0) {
            missing = spoolDirectory.string() + " cannot be read";
        }
        if (missing.empty()) {
            return;
        }
        const char* ci = std::getenv("CI");
        if (ci != nullptr && *ci != '\0') {
            FAIL() << missing << " in CI: " << setUpHint;
        }
        GTEST_SKIP() << missing << ": " << setUpHint;
    }

    // The program with the real lp on PATH, printing on the queue.
    void startPrintingOn(const std::string& queue) {
        start(StartOptions().withVariable("LPDEST=" + queue).withVariable("PRINTER=" + queue));
    }
};

// The golden loan's first years, through lp and the scheduler into the job file.
TEST_F(CupsPrintingE2eTest, RawJobHoldsExactlyTheGoldenReport) {
    constexpr int years = 3;
    const std::set<std::string> before = filesIn(spoolDirectory);
    const std::string dateBefore = todayDateText();
    startPrintingOn(rawQueue);
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(30, "a. borrower"));
    ASSERT_NO_FATAL_FAILURE(yearsToTheSelection(years));
    typeKeys("3\r");
    EXPECT_EQ(waitForExit(), 0);
    const std::string dateAfter = todayDateText();
    // Nothing went wrong with printing.
    EXPECT_FALSE(waitForTextAnywhere("varno:", milliseconds(200)));

    // The job's document: the data file that came with the test, of the raw queue.
    std::string job;
    const auto end = std::chrono::steady_clock::now() + waitLimit;
    while (job.empty() && std::chrono::steady_clock::now() < end) {
        for (const std::string& name : filesIn(spoolDirectory)) {
            if (!before.contains(name) && name.starts_with("c") &&
                fileText((spoolDirectory / name).string()).find("/" + rawQueue) !=
                    std::string::npos) {
                job = fileText((spoolDirectory / ("d" + name.substr(1) + "-001")).string());
            }
        }
        std::this_thread::sleep_for(milliseconds(50));
    }
    ASSERT_FALSE(job.empty()) << "no new job of " << rawQueue << " in " << spoolDirectory;

    EXPECT_TRUE(isGoldenReport(job, dateBefore, dateAfter, years));
}

TEST_F(CupsPrintingE2eTest, PdfHasTheReportsPagesAndNoEmptyOneAtTheEnd) {
    const std::filesystem::path folder = cupsPdfFolder();
    const std::set<std::string> before = filesIn(folder);
    // A name of digits tells this test's file apart (letters would come in capitals).
    const std::string borrower = "pdf " + std::to_string(getpid());
    startPrintingOn(pdfQueue);
    // Two years: the summary page, and one page of 24 rows that ends with its form feed.
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(2, borrower));
    ASSERT_NO_FATAL_FAILURE(allMonthsToTheSelection());
    typeKeys("3\r");
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_FALSE(waitForTextAnywhere("varno:", milliseconds(200)));

    // cups-pdf names the file after the job's title.
    std::filesystem::path pdf;
    std::string pages;
    const std::regex pagesLine("Pages:\\s+(\\d+)");
    const auto end = std::chrono::steady_clock::now() + pdfLimit;
    while (pages.empty() && std::chrono::steady_clock::now() < end) {
        for (const std::string& name : filesIn(folder)) {
            if (!before.contains(name) &&
                name.find(std::to_string(getpid())) != std::string::npos &&
                name.ends_with(".pdf")) {
                pdf = folder / name;
            }
        }
        if (!pdf.empty()) {
            // Complete once pdfinfo can read it.
            const CommandResult info = runCommand({"pdfinfo", pdf.string()});
            std::smatch match;
            if (info.status == 0 && std::regex_search(info.output, match, pagesLine)) {
                pages = match[1];
            }
        }
        std::this_thread::sleep_for(milliseconds(200));
    }
    ASSERT_FALSE(pdf.empty()) << "no PDF with " << getpid() << " in its name in " << folder;
    EXPECT_TRUE(pdf.filename().string().starts_with("VARNO_report_")) << pdf;
    EXPECT_EQ(pages, "2") << pdf;
    std::error_code ignored;
    std::filesystem::remove(pdf, ignored);
}

}  // namespace
}  // namespace varno::e2e
