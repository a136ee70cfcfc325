// Reports written as PDF documents and read back with poppler-utils: the
// pages, their lines at their columns, the characters, the paper and what
// the document says about itself; and the failures, told with their reasons.
#include "pdf/PdfReport.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CodePage437Characters.h"
#include "Poppler.h"
#include "pdf/Utf8.h"

namespace varno::pdf {
namespace {

// The time is built from a sys_days, so it is 09:15:24 in UTC whatever the machine's time zone;
// the creation date test relies on that.
const PdfDocumentInfo testInfo{"VARNO report 1997-03-14 09:15:24 A. BORROWER", "VARNO 6.3",
                               std::chrono::sys_days(std::chrono::year(1997) / 3 / 14) +
                                   std::chrono::hours(9) + std::chrono::minutes(15) +
                                   std::chrono::seconds(24)};

// Binary mode hands on carriage returns and form feeds unchanged. A file that cannot be opened
// gives an empty string, so a caller that depends on the text has to check for that.
std::string goldenReport() {
    std::ifstream file(VARNO_GOLDEN_REPORT, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// For "ab  " the last other character is at 1 and the erasing starts at 2. In a line of blanks
// only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line goes.
std::string withoutTrailingBlanks(std::string line) {
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// A page's lines as pdftotext gives them back: without trailing blanks, and
// without the blank lines above its first text and below its last, which
// it does not print (the rows of the text are checked on their own).
std::vector<std::string> readableLines(const std::vector<std::string>& lines) {
    std::vector<std::string> readable;
    for (const std::string& line : lines) {
        readable.push_back(withoutTrailingBlanks(line));
    }
    while (!readable.empty() && readable.back().empty()) {
        readable.pop_back();
    }
    // Blank lines between texts stay: "", " a ", "", "b", "" becomes " a", "", "b". If all lines
    // were blank, the loop above has emptied the vector and there is nothing left to erase.
    const auto firstText =
        std::find_if(readable.begin(), readable.end(), [](const auto& l) { return !l.empty(); });
    readable.erase(readable.begin(), firstText);
    return readable;
}

// The expected side goes through the same trimming as the side read back, so that what pdftotext
// leaves out does not count as a difference.
std::vector<std::vector<std::string>> expectedPageTexts(const std::vector<PrintedPage>& pages) {
    std::vector<std::vector<std::string>> texts;
    for (const PrintedPage& page : pages) {
        std::vector<std::string> lines;
        for (const PrintedLine& line : page) {
            lines.push_back(encodeUtf8(line));
        }
        texts.push_back(readableLines(lines));
    }
    return texts;
}

std::vector<std::vector<std::string>> readBackPageTexts(const std::string& pdfPath,
                                                        const PageGrid& grid) {
    std::vector<std::vector<std::string>> texts;
    for (const std::vector<std::string>& page : pdfPageTexts(pdfPath, grid)) {
        texts.push_back(readableLines(page));
    }
    return texts;
}

// Each test writes its documents into a folder of its own.
class PdfDocumentTest : public PopplerTest {
  protected:
    void SetUp() override {
        // A skip or failure in the base SetUp returns from that function only. This one goes on
        // and makes the folder, GoogleTest then leaves out the test's body, and TearDown still
        // removes the folder.
        PopplerTest::SetUp();
        // mkdtemp puts the real name in place of the X's in this string, which is why the string
        // is kept as the folder only afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "varno-pdf-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // The folder is still empty if mkdtemp failed, since the assertion left SetUp before it
        // was set.
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }

    // Writes the job as a document and reads its pages back.
    std::vector<std::vector<std::string>> writtenAndReadBack(const std::string& jobText,
                                                             PaperSize paper) {
        writePdfReport(pdfPath(), jobText, paper, testInfo);
        // The grid has to come from the same job text and paper as the document: its cell width
        // and left margin tell pdftotext where the columns lie.
        return readBackPageTexts(pdfPath(), reportPageGrid(printedPages(jobText), paper));
    }

    std::string pdfPath() const { return (folder_ / "report.pdf").string(); }

    std::filesystem::path folder_;
};

// The size is compared as the exact text pdfinfo prints, with its rounding and the paper's name.
struct PaperCase {
    PaperSize paper;
    const char* pageSize;
};

void PrintTo(const PaperCase& c, std::ostream* out) {
    *out << c.pageSize;
}

// The fixture already derives from ::testing::Test through PdfDocumentTest, so it adds only the
// parameter interface; TestWithParam would bring in a second Test base.
class GoldenReportOnPaper : public PdfDocumentTest,
                            public ::testing::WithParamInterface<PaperCase> {};

TEST_P(GoldenReportOnPaper, ReadsBackPageForPageAndLineForLine) {
    const std::string golden = goldenReport();
    ASSERT_FALSE(golden.empty()) << "cannot read " << VARNO_GOLDEN_REPORT;
    const std::vector<std::vector<std::string>> pages =
        writtenAndReadBack(golden, GetParam().paper);
    const std::map<std::string, std::string> info = pdfInfo(pdfPath());
    EXPECT_EQ(info.at("Pages"), "11");
    EXPECT_EQ(info.at("Page size"), GetParam().pageSize);
    const std::vector<std::vector<std::string>> expected = expectedPageTexts(printedPages(golden));
    // A wrong page count stops the test here, before the loop uses one index for both vectors.
    ASSERT_EQ(pages.size(), expected.size());
    for (std::size_t page = 0; page < pages.size(); ++page) {
        EXPECT_EQ(pages[page], expected[page]) << "page " << page + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Papers, GoldenReportOnPaper,
                         ::testing::Values(PaperCase{PaperSize::A4, "595.276 x 841.89 pts (A4)"},
                                           PaperCase{PaperSize::Letter, "612 x 792 pts (letter)"}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // page size text cannot serve as one.
                             return info.param.paper == PaperSize::A4 ? "A4" : "Letter";
                         });

// Every word starts at a cell of the grid, and each page's first text is on
// its row: below the blank lines pdftotext -layout leaves out.
TEST_F(PdfDocumentTest, GoldenReportWordsSitInTheirCells) {
    const std::string golden = goldenReport();
    const std::vector<PrintedPage> printed = printedPages(golden);
    writePdfReport(pdfPath(), golden, PaperSize::A4, testInfo);
    const PageGrid grid = reportPageGrid(printed, PaperSize::A4);
    const std::vector<std::vector<PdfWord>> pages = pdfPageWords(pdfPath());
    ASSERT_EQ(pages.size(), printed.size());
    for (std::size_t page = 0; page < pages.size(); ++page) {
        // The front word is read below, so a page without words must end the test here.
        ASSERT_FALSE(pages[page].empty()) << "page " << page + 1;
        std::size_t blankLines = 0;
        // Counts the rows above the first text; an empty line and one of blanks both give npos.
        // The loop has no bound of its own and counts on the page having a line with text.
        while (printed[page][blankLines].find_first_not_of(U' ') == PrintedLine::npos) {
            ++blankLines;
        }
        // The distance from the top margin in line heights is the row number: a word under five
        // blank lines should come out at 5.
        const double firstRow = (pages[page].front().yMin - pageMargin) / grid.lineHeight;
        EXPECT_NEAR(firstRow, static_cast<double>(blankLines), 0.01) << "page " << page + 1;
        for (const PdfWord& word : pages[page]) {
            // The same in cell widths from the left edge; a word in its cell gives a whole number,
            // so the check is the distance to the nearest one.
            const double column = (word.xMin - grid.left) / grid.cellWidth;
            // cairo writes text positions to about 1/50 point.
            EXPECT_NEAR(column, std::round(column), 0.01) << word.text << " on page " << page + 1;
        }
    }
    // The summary page's heading, five lines down, 18 columns in.
    EXPECT_EQ(pages[0].front().text, "*******");
    EXPECT_NEAR(pages[0].front().xMin, grid.left + 18 * grid.cellWidth, 0.01 * grid.cellWidth);
}

// The name becomes part of the test's name, and the page count is written out by hand.
struct ReportCase {
    const char* name;
    std::string jobText;
    std::size_t pageCount;
};

void PrintTo(const ReportCase& c, std::ostream* out) {
    *out << c.pageCount << " pages";
}

class SmallReports : public PdfDocumentTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(SmallReports, ReadBackAsPrinted) {
    const std::vector<std::vector<std::string>> pages =
        writtenAndReadBack(GetParam().jobText, PaperSize::Letter);
    // The next check takes its expected pages from printedPages itself, so a wrong page split
    // there would agree with itself; this number does not depend on it.
    EXPECT_EQ(pdfInfo(pdfPath()).at("Pages"), std::to_string(GetParam().pageCount));
    EXPECT_EQ(pages, expectedPageTexts(printedPages(GetParam().jobText)));
}

// `count` of the characters beyond ASCII, from the `first`.
std::string highCharacters(std::size_t first, std::size_t count) {
    // Decoding first makes the position and count mean characters. Cutting the UTF-8 bytes could
    // split one in the middle.
    return encodeUtf8(decodeUtf8(codePage437HighCharacters).substr(first, count));
}

// From the blank to the tilde, 95 characters. Behind two blanks in the case below that makes a
// line of 97 columns.
std::string printableAscii() {
    std::string ascii;
    for (char c = ' '; c < '\x7F'; ++c) {
        ascii += c;
    }
    return ascii;
}

// In the last case the leading form feed ejects a blank page, then come the page from a to b, a
// blank page between the two form feeds, and the page with c. The form feed at the end starts no
// page, which leaves 4. The case of all characters beyond ASCII splits its 127 into lines of 64
// and 63.
INSTANTIATE_TEST_SUITE_P(
    Texts, SmallReports,
    ::testing::Values(
        ReportCase{"NameWithCodePage437Characters",
                   "\r\n\r\nThis amortization is for >> ╔═╗ Ça, Jörg Müller ½ ±≤≥ "
                   "αßΓπΣσµτΦΘΩδ∞ ░▒▓█ ╚═╝ on 03-14-1997\r\n",
                   1},
        ReportCase{"EveryCharacterBeyondAscii",
                   highCharacters(0, 64) + "\r\n" + highCharacters(64, 63) + "\r\n", 1},
        ReportCase{"AsciiLineWiderThan80Columns", "  " + printableAscii() + "\r\n", 1},
        ReportCase{"BlankPagesAndLines", "\fa\r\n\r\n\r\n   b\f\fc\f", 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PdfDocumentTest, TitleAuthorAndCreationDate) {
    PdfDocumentInfo info = testInfo;
    // Characters inside and outside Latin-1 show that the title survives as Unicode text.
    info.title = "VARNO report 1997-03-14 09:15:24 Jörg Müller ╔═╗";
    writePdfReport(pdfPath(), "a\r\n", PaperSize::A4, info);
    const std::map<std::string, std::string> fields = pdfInfo(pdfPath());
    EXPECT_EQ(fields.at("Title"), info.title);
    EXPECT_EQ(fields.at("Author"), "VARNO 6.3");
    // The Z stands for UTC: the time must come back as it was given, not moved to a local zone.
    EXPECT_EQ(fields.at("CreationDate"), "1997-03-14T09:15:24Z");
}

// printedPages makes no page of an empty job, yet the document must still have one.
TEST_F(PdfDocumentTest, EmptyReportIsOneBlankPage) {
    writePdfReport(pdfPath(), "", PaperSize::A4, testInfo);
    EXPECT_EQ(pdfInfo(pdfPath()).at("Pages"), "1");
    // pdfPageWords adds an empty list for a page without words, so at(0) throws only if no page
    // was found at all.
    EXPECT_EQ(pdfPageWords(pdfPath()).at(0).size(), 0u);
}

struct FailureCase {
    const char* name;
    const char* path;
    const char* reason;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.path;
}

// Nothing is read back here, so the fixture does not derive from PopplerTest and these cases run
// without poppler-utils too.
class WriteFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WriteFailures, ThrowPdfErrorWithTheReason) {
    try {
        writePdfReport(GetParam().path, goldenReport(), PaperSize::A4, testInfo);
        FAIL() << "wrote " << GetParam().path;
    } catch (const PdfError& error) {
        // The whole message is compared, the system's reason included. An exception of another
        // type passes this handler by and fails the test.
        EXPECT_STREQ(error.what(), GetParam().reason);
    }
}

// The first two paths cannot be opened for writing. /dev/full opens, but every write to it reports
// a full disk, so it reaches the failure that comes after creating the file.
INSTANTIATE_TEST_SUITE_P(
    Paths, WriteFailures,
    ::testing::Values(FailureCase{"MissingFolder", "/nonexistent-varno-folder/report.pdf",
                                  "cannot create /nonexistent-varno-folder/report.pdf: No such "
                                  "file or directory"},
                      FailureCase{"Folder", "/", "cannot create /: Is a directory"},
                      FailureCase{"FullDisk", "/dev/full",
                                  "cannot write /dev/full: No space left on device"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varno::pdf
