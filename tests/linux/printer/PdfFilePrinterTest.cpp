// The reports as PDF documents (--print-to FILE.pdf), read back with
// poppler-utils: a document a report, named FILE.pdf, FILE-2.pdf ..., with
// the report's pages and characters, the spooler job's title, the system's
// paper; a report cut off or failed leaves no document and nothing hidden.
#include "linux/printer/PdfFilePrinter.h"
#include "linux/printer/WholeReportFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "linux/printer/FilePrinter.h"
#include "pdf/PdfReport.h"
#include "pdf/PrintedPages.h"

namespace varno {
namespace {

namespace fs = std::filesystem;

// Every command here passes through a shell, so a path must reach it as one word. Inside single
// quotes nothing but the quote itself is special: it is written by closing the quotes, adding an
// escaped quote and opening them again, so a'b becomes 'a'\''b'.
std::string shellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// The command's standard output; empty when it fails.
std::string output(const std::string& command) {
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    std::string out;
    char buffer[4096];
    // The count from fread, not a terminating zero, decides how much is appended, so form feeds
    // and zero bytes in the tool's output come through unchanged.
    for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    // Closing the pipe also gives the command's exit status. Text that a failing command had
    // already printed is dropped, so a caller sees nothing rather than half a document.
    return pclose(pipe) == 0 ? out : std::string();
}

bool popplerInstalled() {
    return std::system("pdfinfo -v >/dev/null 2>&1 && pdftotext -v >/dev/null 2>&1") == 0;
}

// pdfinfo's fields ("Title", "Pages", "Page size" ...), dates in ISO 8601.
std::map<std::string, std::string> pdfInfo(const fs::path& pdf) {
    std::map<std::string, std::string> fields;
    std::istringstream lines(output("pdfinfo -isodates " + shellQuoted(pdf.string())));
    for (std::string line; std::getline(lines, line);) {
        // Splitting at the first colon leaves later ones in the value: a title or a CreationDate
        // with 09:15:24 in it stays whole.
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            // The tool pads its values into a column, and the padding is skipped here. A field
            // with nothing but blanks after its colon is kept with an empty value, so it still
            // differs from a field that is absent.
            const std::size_t value = line.find_first_not_of(' ', colon + 1);
            fields[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
        }
    }
    return fields;
}

std::string withoutTrailingBlanks(std::string line) {
    // For "ab  " the last non-blank is at 1 and the erase starts at 2. For an empty or all-blank
    // line the search returns npos, and npos + 1 wraps to 0, so the whole line goes.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// A page's lines without trailing blanks and without the blank lines above
// its first text and below its last, which pdftotext does not print.
std::vector<std::string> readable(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        out.push_back(withoutTrailingBlanks(line));
    }
    // Blank lines between texts stay, because their number is part of the layout being compared. A
    // wholly blank page is emptied by this loop, and the erase below then works on an empty range.
    while (!out.empty() && out.back().empty()) {
        out.pop_back();
    }
    out.erase(out.begin(),
              std::find_if(out.begin(), out.end(), [](const auto& l) { return !l.empty(); }));
    return out;
}

// Gives one part more than there are separators: "a\fb\f" becomes "a", "b" and "", and an empty
// text gives one empty part. Both page readers below deal with that last part themselves.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Each page's text as `pdftotext -layout` reads it, on the document's grid
// of character cells.
std::vector<std::vector<std::string>> pageTexts(const fs::path& pdf, const std::string& jobText,
                                                pdf::PaperSize paper) {
    // The grid is worked out from the job's text and the paper, not read from the document. The
    // caller must therefore pass the text and the paper the document was made with, or the columns
    // come out shifted.
    const pdf::PageGrid grid = pdf::reportPageGrid(pdf::printedPages(jobText), paper);
    // The crop starts at the grid's left edge, so the page margin does not turn into leading
    // blanks. Its fraction is cut off because -x takes whole numbers, and 2000 by 2000 is larger
    // than either paper, so nothing is lost to the right or below.
    const std::string text = output("pdftotext -layout -fixed " + std::to_string(grid.cellWidth) +
                                    " -x " + std::to_string(static_cast<int>(grid.left)) +
                                    " -y 0 -W 2000 -H 2000 " + shellQuoted(pdf.string()) + " -");
    std::vector<std::string> pages = split(text, '\f');
    // pdftotext ends each page with a form feed, so two pages split into three parts, the last one
    // empty. When the command failed, the single empty part is removed here and no page is left.
    pages.pop_back();
    std::vector<std::vector<std::string>> out;
    for (const std::string& page : pages) {
        out.push_back(readable(split(page, '\n')));
    }
    return out;
}

// The report's pages as a printer prints them: split at its form feeds.
std::vector<std::vector<std::string>> expectedPages(const std::string& jobText) {
    std::vector<std::vector<std::string>> out;
    for (const std::string& page : split(jobText, '\f')) {
        std::vector<std::string> lines;
        for (std::string line : split(page, '\n')) {
            // The lines were split at the line feed, so each still ends in its carriage return.
            // Left there, it would make a blank line count as text, since readable() strips blanks
            // alone.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(line);
        }
        // A page without text is left out, unless no page has been kept yet. In "a\f\r\n" the part
        // after the form feed adds no page, while a report that is blank throughout still has one.
        if (!readable(lines).empty() || out.empty()) {
            out.push_back(readable(lines));
        }
    }
    return out;
}

// The code page 437 characters 128-254 of a borrower's name and of a report,
// and the same characters in UTF-8.
std::string highCodes() {
    std::string codes;
    // Ends at 254 and so gives 127 codes; 255 is the no-break space in code page 437. The order
    // matters, as highCharacters below must match these codes position by position.
    for (int code = 128; code < 255; ++code) {
        codes.push_back(static_cast<char>(code));
    }
    return codes;
}
const std::string highCharacters =
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■";

// Gives each test a folder of its own and puts PAPERSIZE back afterwards. The environment belongs
// to the whole process, so a paper set by one test would otherwise carry over into the next.
class PdfFilePrinterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the folder's real name over the X's, so this must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/varno-pdf-printer-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        const char* previous = std::getenv("PAPERSIZE");
        // The value is copied because a later setenv may invalidate the pointer from getenv. The
        // optional keeps an unset variable apart from one set to an empty string, and TearDown
        // restores each as it was.
        previousPaper_ = previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
    }
    void TearDown() override {
        if (previousPaper_) {
            setenv("PAPERSIZE", previousPaper_->c_str(), 1);
        } else {
            unsetenv("PAPERSIZE");
        }
        // With an error code, remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    void needPoppler() {
        if (popplerInstalled()) {
            return;
        }
        const char* ci = std::getenv("CI");
        if (ci != nullptr && std::string(ci) == "true") {
            FAIL() << "poppler-utils (pdftotext, pdfinfo) is needed to read the documents back";
        }
        GTEST_SKIP() << "poppler-utils is not installed: the documents are not read back";
    }

    // Prints the report, code page 437, as the console sends it.
    static PrinterOutcome printReport(PrinterPort& printer, const std::string& name,
                                      const std::string& codes) {
        // A report refused at its heading returns that failure at once, with no byte sent and no
        // endJob. Otherwise the result is that of endJob, where a document that cannot be written
        // shows up.
        if (auto failure = printer.open(name)) {
            return failure;
        }
        sendText(printer, codes);
        return printer.endJob();
    }
    // Returns nothing because ASSERT_EQ leaves the function with a plain return. The cast matters
    // where char is signed: the code 0x80 must go out as 128, not as a negative number.
    static void sendText(PrinterPort& printer, const std::string& codes) {
        for (char c : codes) {
            ASSERT_EQ(printer.send(static_cast<std::uint8_t>(c)), std::nullopt);
        }
    }
    // directory_iterator passes over "." and ".." but not over other hidden files, so a temporary
    // file left behind shows up in each comparison of names. It promises no order, hence the sort.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    // A file that cannot be opened reads as an empty string.
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
    std::optional<std::string> previousPaper_;
};

TEST(PdfDocumentName, FirstIsTheNameAndLaterOnesAreNumberedBeforeTheExtension) {
    EXPECT_EQ(pdfDocumentName("report.pdf", 1), "report.pdf");
    EXPECT_EQ(pdfDocumentName("report.pdf", 2), "report-2.pdf");
    // The number goes before the last extension of the file name. The dot in the folder out.d is
    // not taken for one, and the extension keeps its capitals.
    EXPECT_EQ(pdfDocumentName("out.d/Report.PDF", 12), "out.d/Report-12.PDF");
}

TEST(ReportFileFor, NameEndingInPdfInAnyCaseIsAPdfDocument) {
    for (const char* name : {"r.pdf", "dir/R.PDF", "r.Pdf"}) {
        EXPECT_NE(dynamic_cast<PdfFilePrinter*>(reportFileFor(name).get()), nullptr) << name;
    }
    // A longer name that merely contains .pdf, a bare "pdf" without a dot and an ending after an
    // underscore all remain text files.
    for (const char* name : {"r.txt", "r.pdf.txt", "pdf", "r_pdf"}) {
        EXPECT_NE(dynamic_cast<FilePrinter*>(reportFileFor(name).get()), nullptr) << name;
    }
}

// One paper in three forms that must agree: the value for PAPERSIZE, the size from which the
// expected grid is worked out, and the wording in which pdfinfo reports it.
struct PaperCase {
    const char* papersize;
    pdf::PaperSize paper;
    const char* pageSize;
};

// The case in a failure message and in the test's name.
void PrintTo(const PaperCase& c, std::ostream* out) {
    *out << "papersize " << ::testing::PrintToString(std::string(c.papersize));
}

class PdfPaperTest : public PdfFilePrinterTest, public ::testing::WithParamInterface<PaperCase> {};

// Two reports, the first of two pages with every high character in its text
// and some of each kind in the borrower's name, the second of one.
TEST_P(PdfPaperTest, EachReportIsADocumentOfItsOwnWithItsPagesTitleAndPaper) {
    needPoppler();
    setenv("PAPERSIZE", GetParam().papersize, 1);
    const auto path = dir_ / "report.pdf";
    // The blank line after the last form feed must not become a third page; the document is
    // expected to have two.
    const std::string first = "\r\n\r\n  name \xdb" + highCodes() + "\r\n\x0c\r\nx\r\n\x0c\r\n";
    const std::string second = "second  report\r\n";
    // The creation date has whole seconds: a document made at 24.7 s says 24, which would lie
    // before a start taken at 24.5 s. The second taken off allows for that.
    const auto before = std::chrono::system_clock::now() - std::chrono::seconds(1);
    WholeReportFile<PdfFilePrinter> printer(path.string(), VARNO_PDF_WRITER);
    ASSERT_EQ(
        printReport(printer, "  b\x94rje \xc9\xcd\xbb \x80\x9c \xb0\xb1\xb2 \xe0\xe1 \xf1\xf8\xfd ",
                    first),
        std::nullopt);
    // Without a borrower's name the title must end right after the time, which the full match on
    // the second title checks.
    ASSERT_EQ(printReport(printer, "", second), std::nullopt);
    EXPECT_TRUE(printer.finish(false).empty());
    EXPECT_EQ(names(), (std::vector<std::string>{"report-2.pdf", "report.pdf"}));

    // What the first report must read back as. It was sent in code page 437 but pdftotext answers
    // in UTF-8, so the byte 0xdb stands here as █ and the high codes as highCharacters.
    const std::string firstText = "\r\n\r\n  name █" + highCharacters + "\r\n\f\r\nx\r\n\f";
    const auto info = pdfInfo(path);
    EXPECT_EQ(info.at("Pages"), "2");
    EXPECT_EQ(info.at("Page size"), GetParam().pageSize);
    EXPECT_EQ(info.at("Author"), "VARNO " VARNO_VERSION);
    // The date and time are checked for their shape alone. The group catches what follows them:
    // the borrower's name in UTF-8, without the blanks it was sent with at both ends.
    const std::regex title("VARNO report \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d (.*)");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(info.at("Title"), match, title)) << info.at("Title");
    EXPECT_EQ(match[1], "börje ╔═╗ Ç£ ░▒▓ αß ±°²");
    EXPECT_EQ(pageTexts(path, firstText, GetParam().paper), expectedPages(firstText));

    const auto secondInfo = pdfInfo(dir_ / "report-2.pdf");
    EXPECT_EQ(secondInfo.at("Pages"), "1");
    EXPECT_TRUE(
        std::regex_match(secondInfo.at("Title"), std::regex("VARNO report [-0-9]+ [:0-9]+")))
        << secondInfo.at("Title");
    EXPECT_EQ(pageTexts(dir_ / "report-2.pdf", second, GetParam().paper),
              (std::vector<std::vector<std::string>>{{"second  report"}}));
    // Created now, in UTC: "2026-03-14T09:15:24Z" and the like.
    const std::string created = secondInfo.at("CreationDate");
    // strptime fills in just the fields its format names, so the rest must start at zero. timegm
    // then takes the result as UTC, where mktime would shift it by the local time zone.
    std::tm utc{};
    ASSERT_NE(strptime(created.c_str(), "%Y-%m-%dT%H:%M:%S", &utc), nullptr) << created;
    const auto at = std::chrono::system_clock::from_time_t(timegm(&utc));
    EXPECT_GE(at, before);
    EXPECT_LE(at, std::chrono::system_clock::now());
}

INSTANTIATE_TEST_SUITE_P(
    Papers, PdfPaperTest,
    ::testing::Values(PaperCase{"a4", pdf::PaperSize::A4, "595.276 x 841.89 pts (A4)"},
                      PaperCase{"Letter", pdf::PaperSize::Letter, "612 x 792 pts (letter)"}),
    [](const auto& info) { return info.param.paper == pdf::PaperSize::A4 ? "A4" : "Letter"; });

TEST_F(PdfFilePrinterTest, GoldenReportReadsBackPageForPage) {
    needPoppler();
    setenv("PAPERSIZE", "letter", 1);
    std::string golden = read(VARNO_GOLDEN_REPORT);
    ASSERT_FALSE(golden.empty());
    const auto path = dir_ / "golden.pdf";
    WholeReportFile<PdfFilePrinter> printer(path.string(), VARNO_PDF_WRITER);
    ASSERT_EQ(printReport(printer, "A. BORROWER", golden), std::nullopt);
    EXPECT_TRUE(printer.finish(false).empty());
    EXPECT_EQ(pdfInfo(path).at("Pages"), "11");
    // The same bytes are sent as code page 437 and compared as UTF-8, which agree for ASCII alone.
    // A golden report with higher codes would need a UTF-8 copy for this line, as the first report
    // above has.
    EXPECT_EQ(pageTexts(path, golden, pdf::PaperSize::Letter), expectedPages(golden));
}

TEST_F(PdfFilePrinterTest, DocumentHasTheModeTheUsersUmaskLeaves) {
    const auto path = dir_ / "report.pdf";
    // A new file's usual 0666 less 027 gives the 0640 expected below, whereas a file made by
    // mkstemp would have 0600. The mask belongs to the whole process, so it is put back before the
    // first assertion can leave the test.
    const mode_t previous = umask(027);
    WholeReportFile<PdfFilePrinter> printer(path.string(), VARNO_PDF_WRITER);
    const auto printed = printReport(printer, "", "a report\r\n");
    umask(previous);
    ASSERT_EQ(printed, std::nullopt);
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST_F(PdfFilePrinterTest, ReportCutOffOrDroppedLeavesNoDocumentAndTheEarlierOneUntouched) {
    // The two ways a report can lose its end: the program finishes while the report is open, or
    // the port is closed without endJob. They differ in the message finish gives, not in what is
    // left in the folder.
    for (const bool cutAtTheEnd : {true, false}) {
        SCOPED_TRACE(cutAtTheEnd ? "cut off at the end" : "dropped after a failure");
        const auto path = dir_ / "report.pdf";
        std::ofstream(path) << "an older session's document";
        WholeReportFile<PdfFilePrinter> printer(path.string(), VARNO_PDF_WRITER);
        ASSERT_EQ(printer.open(""), std::nullopt);
        sendText(printer, "cut\r\nhal");
        if (!cutAtTheEnd) {
            printer.close();
        }
        const std::vector<std::string> problems = printer.finish(cutAtTheEnd);
        EXPECT_EQ(problems, std::vector<std::string>{
                                cutAtTheEnd ? "the unfinished report was not printed"
                                            : "a report cut off by a failure was not printed"});
        EXPECT_EQ(names(), std::vector<std::string>{"report.pdf"});
        EXPECT_EQ(read(path), "an older session's document");
    }
}

TEST_F(PdfFilePrinterTest, DocumentThatCannotBeWrittenIsAPrinterFailureWithItsReason) {
    const auto missing = dir_ / "no-such-folder" / "report.pdf";
    WholeReportFile<PdfFilePrinter> nowhere(missing.string(), VARNO_PDF_WRITER);
    EXPECT_EQ(nowhere.open(""), PrinterFailureKind::DeviceUnavailable);
    EXPECT_EQ(nowhere.finish(false),
              std::vector<std::string>{"cannot print to " + missing.string() +
                                       ": No such file or directory"});

    // The document may grow so far only, as on a full file system: too
    // little for an empty document fails at the heading, too little for the
    // report at its end.
    const auto path = dir_ / "report.pdf";
    WholeReportFile<PdfFilePrinter> printer(path.string(), VARNO_PDF_WRITER);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with "File too large", the reason expected at the end of this test.
    const sighandler_t previousSignal = signal(SIGXFSZ, SIG_IGN);
    std::string longReport;
    // 400 lines of 153 to 155 bytes make 61,890 bytes of text, against a limit of 8000 for the
    // document.
    for (int line = 0; line < 400; ++line) {
        longReport += "line " + std::to_string(line) + " of a long report " + highCodes() + "\r\n";
    }
    rlimit small = previous;
    // Lowering the soft limit alone leaves the hard one in place, so the process may raise it
    // again without privileges, first to 8000 and then back to its old value.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto atTheHeading = printer.open("");
    small.rlim_cur = 8000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto atTheEnd = printReport(printer, "", longReport);
    // The limit holds for every file the process writes, so it is lifted before the checks and
    // before the next report.
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousSignal);
    EXPECT_EQ(atTheHeading, PrinterFailureKind::DeviceUnavailable);
    EXPECT_EQ(atTheEnd, PrinterFailureKind::DeviceIoError);
    EXPECT_TRUE(names().empty());
    // The next report is the session's first document.
    ASSERT_EQ(printReport(printer, "", "next\r\n"), std::nullopt);
    // The two failed attempts used up no number, or this document would be report-2.pdf.
    EXPECT_EQ(names(), std::vector<std::string>{"report.pdf"});
    // The reasons are collected over the session and come out together, in order. "cannot print
    // to" belongs to the failure at the heading, "cannot write" to the one at the report's end.
    EXPECT_EQ(printer.finish(false),
              (std::vector<std::string>{"cannot print to " + path.string() + ": File too large",
                                        "cannot write " + path.string() + ": File too large"}));
}

// Found when the report begins, at its heading, not after the whole report.
TEST_F(PdfFilePrinterTest, MissingPdfWriterIsAPrinterFailureWithItsReasonAndLeavesNoDocument) {
    const auto path = dir_ / "report.pdf";
    const auto writer = dir_ / "no-such-writer.so";
    WholeReportFile<PdfFilePrinter> printer(path.string(), writer.string());
    EXPECT_EQ(printer.open(""), PrinterFailureKind::DeviceUnavailable);
    const std::vector<std::string> problems = printer.finish(false);
    ASSERT_EQ(problems.size(), 1U);
    // rfind with position 0 tests whether the message starts with this text. The reason itself is
    // searched for separately, so other wording may stand around it.
    EXPECT_EQ(problems[0].rfind("cannot print to " + path.string() + ": " + writer.string(), 0), 0U)
        << problems[0];
    EXPECT_NE(problems[0].find("No such file or directory"), std::string::npos) << problems[0];
    EXPECT_TRUE(names().empty());
}

// As for a text file: a second program on FILE.pdf is refused at its
// heading, and the first one's document stays.
TEST_F(PdfFilePrinterTest, SecondProgramOnTheDocumentIsRefusedUntilTheFirstEnds) {
    const auto path = dir_ / "report.pdf";
    std::ofstream(path) << "an older session's document";
    WholeReportFile<PdfFilePrinter> first(path.string(), VARNO_PDF_WRITER);
    ASSERT_EQ(printReport(first, "", "first\r\n"), std::nullopt);
    const std::string firstDocument = read(path);
    // The first printer has finished a document and has no report open in round 0, and is within
    // its second report in round 1. The claim on the name must hold in both, not just while a
    // report is being printed.
    for (int round = 0; round < 2; ++round) {
        // The second program is played by another printer in this same process, so the claim must
        // also work between two objects of one process. A fcntl record lock, held per process,
        // would not refuse here.
        WholeReportFile<PdfFilePrinter> second(path.string(), VARNO_PDF_WRITER);
        EXPECT_EQ(second.open(""), PrinterFailureKind::DeviceUnavailable);
        EXPECT_EQ(second.finish(false),
                  std::vector<std::string>{"cannot print to " + path.string() +
                                           ": another program is printing into it"});
        // While the first writes its second document too.
        if (round == 0) {
            ASSERT_EQ(first.open(""), std::nullopt);
        }
    }
    ASSERT_EQ(first.endJob(), std::nullopt);
    EXPECT_EQ(read(path), firstDocument);
    // finish gives the name up: the third printer can open it although the first object still
    // exists.
    EXPECT_EQ(first.finish(false), std::vector<std::string>{});
    WholeReportFile<PdfFilePrinter> third(path.string(), VARNO_PDF_WRITER);
    EXPECT_EQ(third.open(""), std::nullopt);
}

// A module cut short would be mapped beyond its file's end (SIGBUS when
// touched): it is refused before it is loaded, at the report's heading.
TEST_F(PdfFilePrinterTest, BrokenPdfWriterIsRefusedBeforeItIsLoaded) {
    const std::string module = read(VARNO_PDF_WRITER);
    // The module must be longer than the larger cut below, or that case would hold the whole
    // module and test nothing.
    ASSERT_GT(module.size(), 40'000u);
    struct Case {
        const char* name;
        std::string bytes;
        std::string why;
    };
    // The two cuts keep the module's beginning, so the reason can add that it is cut short. The
    // other two have no such beginning and get the plain reason.
    const Case cases[] = {
        {"cut to 4 KB", module.substr(0, 4096), "not a whole shared object (cut short)"},
        {"cut to 40 KB", module.substr(0, 40'000), "not a whole shared object (cut short)"},
        {"not a shared object", "#!/bin/sh\n", "not a whole shared object"},
        {"empty", "", "not a whole shared object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto writer = dir_ / "broken.so";
        std::ofstream(writer, std::ios::binary | std::ios::trunc) << c.bytes;
        const auto path = dir_ / "report.pdf";
        WholeReportFile<PdfFilePrinter> printer(path.string(), writer.string());
        EXPECT_EQ(printer.open(""), PrinterFailureKind::DeviceUnavailable);
        EXPECT_EQ(printer.finish(false),
                  std::vector<std::string>{"cannot print to " + path.string() + ": " +
                                           writer.string() + ": " + c.why});
        // The broken module lies in the same folder, so it is removed first; anything still listed
        // would come from the printer.
        fs::remove(writer);
        EXPECT_TRUE(names().empty());
    }
    // A relative path is refused for being relative: the reason says so and does not speak of a
    // missing file.
    WholeReportFile<PdfFilePrinter> relative((dir_ / "report.pdf").string(),
                                             "libexec/varno/varno-pdf.so");
    EXPECT_EQ(relative.open(""), PrinterFailureKind::DeviceUnavailable);
    EXPECT_EQ(relative.finish(false),
              std::vector<std::string>{"cannot print to " + (dir_ / "report.pdf").string() +
                                       ": the PDF writer libexec/varno/varno-pdf.so is not named "
                                       "by an absolute path"});
}

// A paper file that is passed over is said, and the document is written on
// libpaper's default paper.
TEST_F(PdfFilePrinterTest, PaperFilePassedOverIsSaidAndTheDocumentWritten) {
    // PAPERSIZE would settle the paper by itself, so it is unset to make the paper file count.
    // /dev/zero can be opened but never ends, so reading it to its end would hang.
    unsetenv("PAPERSIZE");
    setenv("PAPERCONF", "/dev/zero", 1);
    const auto path = dir_ / "report.pdf";
    WholeReportFile<PdfFilePrinter> printer(path.string(), VARNO_PDF_WRITER);
    const auto printed = printReport(printer, "", "a report\r\n");
    const std::vector<std::string> problems = printer.finish(false);
    // TearDown restores PAPERSIZE but not this variable, so it is removed here, before the checks.
    unsetenv("PAPERCONF");
    EXPECT_EQ(printed, std::nullopt);
    // finish also returns remarks on reports that succeeded: printing gave no failure and the
    // document exists, yet there is a line to show the user.
    EXPECT_EQ(problems, std::vector<std::string>{path.string() +
                                                 ": the paper file /dev/zero (PAPERCONF) was not "
                                                 "read: not a regular file"});
    EXPECT_EQ(names(), std::vector<std::string>{"report.pdf"});
}

}  // namespace
}  // namespace varno
