// --print-to FILE.pdf in the real program, read back with poppler-utils: the
// golden report as a document of its pages, each report a document of its
// own, and a report cut off by a signal leaving no file.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "e2e/PrintedRun.h"

namespace varno::e2e {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds wholeRunLimit{75000};
// The margin on every side of the paper, in points.
constexpr double margin = 36;
constexpr int printerColumns = 80;

// The command's standard output; empty when it fails.
std::string output(const std::string& command) {
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    std::string out;
    char buffer[4096];
    for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    return pclose(pipe) == 0 ? out : std::string();
}

std::map<std::string, std::string> pdfInfo(const std::string& pdf) {
    std::map<std::string, std::string> fields;
    std::istringstream lines(output("pdfinfo '" + pdf + "'"));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            const std::size_t value = line.find_first_not_of(' ', colon + 1);
            fields[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
        }
    }
    return fields;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The pages of a text (split at its form feeds), each line without its line
// end and trailing blanks, without blank lines above and below the page's
// text (pdftotext prints none), and without pages that hold nothing.
std::vector<std::vector<std::string>> pagesOf(const std::string& text) {
    std::vector<std::vector<std::string>> pages;
    for (const std::string& page : split(text, '\f')) {
        std::vector<std::string> lines;
        for (std::string line : split(page, '\n')) {
            line.erase(line.find_last_not_of(" \r") + 1);
            lines.push_back(line);
        }
        while (!lines.empty() && lines.back().empty()) {
            lines.pop_back();
        }
        lines.erase(lines.begin(), std::find_if(lines.begin(), lines.end(),
                                                [](const auto& l) { return !l.empty(); }));
        if (!lines.empty()) {
            pages.push_back(lines);
        }
    }
    return pages;
}

// The document's text as `pdftotext -layout` reads it with one column per
// character cell: a report's 80 columns fill the paper between its margins.
std::string documentText(const std::string& pdf) {
    const std::string size = pdfInfo(pdf)["Page size"];
    const double width = std::atof(size.c_str());
    const double cell = (width - 2 * margin) / printerColumns;
    return output("pdftotext -layout -fixed " + std::to_string(cell) + " -x " +
                  std::to_string(static_cast<int>(margin)) + " -y 0 -W 2000 -H 2000 '" + pdf +
                  "' -");
}

class PrintToPdfE2eTest : public PrintedRunE2eTest {
  protected:
    void SetUp() override {
        PrintedRunE2eTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        if (std::system("pdfinfo -v >/dev/null 2>&1 && pdftotext -v >/dev/null 2>&1") != 0) {
            const char* ci = std::getenv("CI");
            if (ci != nullptr && std::string(ci) == "true") {
                FAIL() << "poppler-utils (pdftotext, pdfinfo) is needed to read the documents";
            }
            GTEST_SKIP() << "poppler-utils is not installed: the documents are not read back";
        }
    }
    // The program with --print-to FILE on this paper and no lp on its PATH.
    void startPrintingTo(const std::string& file, const std::string& paper) {
        const std::string noSpooler = scratchDir() + "/no-lp";
        std::filesystem::create_directories(noSpooler);
        start(StartOptions()
                  .withVariable("PATH=" + noSpooler)
                  .withVariable("PAPERSIZE=" + paper)
                  .withRedirections("--print-to '" + file + "'"));
    }
};

TEST_F(PrintToPdfE2eTest, PrintedRunIsADocumentOfTheGoldenReportsPages) {
    const std::string folder = scratchDir() + "/out";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/Report.PDF";
    const std::string dateBefore = todayDateText();
    startPrintingTo(file, "a4");
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(30, "a. borrower"));
    ASSERT_NO_FATAL_FAILURE(allMonthsToTheSelection(wholeRunLimit));
    typeKeys("3\r");
    EXPECT_EQ(waitForExit(), 0);
    const std::string dateAfter = todayDateText();
    EXPECT_FALSE(waitForTextAnywhere("varno:", milliseconds(200)));
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"Report.PDF"});

    const auto info = pdfInfo(file);
    EXPECT_EQ(info.at("Pages"), "11");
    EXPECT_EQ(info.at("Page size"), "595.276 x 841.89 pts (A4)");
    EXPECT_TRUE(std::regex_match(
        info.at("Title"),
        std::regex("VARNO report \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d A\\. BORROWER")))
        << info.at("Title");
    EXPECT_EQ(info.at("Author"), "VARNO " VARNO_VERSION);
    const std::string golden = fileText(goldenReportPath.string());
    const auto pages = pagesOf(documentText(file));
    const auto before = pagesOf(goldenPrintedOn(golden, dateBefore));
    const auto after = pagesOf(goldenPrintedOn(golden, dateAfter));
    ASSERT_EQ(pages.size(), before.size());
    for (std::size_t page = 0; page < pages.size(); ++page) {
        EXPECT_TRUE(pages[page] == before[page] || pages[page] == after[page])
            << "page " << page + 1;
    }
}

TEST_F(PrintToPdfE2eTest, EachReportIsADocumentOfItsOwnNumberedAfterTheFirst) {
    const std::string file = scratchDir() + "/report.pdf";
    startPrintingTo(file, "letter");
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(1, "first"));
    ASSERT_NO_FATAL_FAILURE(allMonthsToTheSelection());
    // Continued: the first report ends with the answer, and its document is
    // there while the program runs on; the second run is a report, and a
    // document, of its own.
    typeKeys("1\r");
    ASSERT_TRUE(fileAppears(file));
    ASSERT_NO_FATAL_FAILURE(printedFromTheConfirmation("second"));
    ASSERT_NO_FATAL_FAILURE(allMonthsToTheSelection());
    typeKeys("3\r");
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_FALSE(waitForTextAnywhere("varno:", milliseconds(200)));

    const std::string second = scratchDir() + "/report-2.pdf";
    ASSERT_TRUE(std::filesystem::exists(second));
    EXPECT_TRUE(pdfInfo(file).at("Title").ends_with(" FIRST")) << pdfInfo(file).at("Title");
    EXPECT_TRUE(pdfInfo(second).at("Title").ends_with(" SECOND")) << pdfInfo(second).at("Title");
    EXPECT_EQ(pdfInfo(second).at("Page size"), "612 x 792 pts (letter)");
    EXPECT_NE(documentText(file).find("This amortization is for >> FIRST"), std::string::npos);
    EXPECT_NE(documentText(second).find("This amortization is for >> SECOND"), std::string::npos);
}

TEST_F(PrintToPdfE2eTest, SigtermInAPrintedScheduleLeavesNoDocument) {
    const std::string folder = scratchDir() + "/out";
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/report.pdf";
    startPrintingTo(file, "letter");
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(30, "cut"));
    const pid_t program = programPid();
    typeKeys("\r");
    // Two years into the schedule.
    ASSERT_TRUE(waitForText(7, " 1997 ", milliseconds(30000)));
    ASSERT_EQ(kill(program, SIGTERM), 0);
    EXPECT_EQ(waitForExit(), 128 + SIGTERM);
    EXPECT_TRUE(terminalRestored());
    EXPECT_TRUE(saidAfterTheProgram("varno: the unfinished report was not printed"));
    EXPECT_TRUE(namesIn(folder).empty());
}

}  // namespace
}  // namespace varno::e2e
