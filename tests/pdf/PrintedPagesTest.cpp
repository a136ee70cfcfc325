// The pages and lines a line printer makes of a print job's text.
#include "pdf/PrintedPages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "pdf/Utf8.h"

namespace varno::pdf {
namespace {

// In the pages, {} is a page without lines and {U""} a page with one blank line.
struct PagesCase {
    const char* what;
    std::string jobText;
    std::vector<PrintedPage> pages;
};

void PrintTo(const PagesCase& c, std::ostream* out) {
    *out << c.what;
}

// Comparing text lets a failure show the pages readably, and the bars make blanks at either end
// visible. A page without lines gives "[page]" alone, while one with a blank line has "||" below
// it, so the two stay distinct.
std::string pagesText(const std::vector<PrintedPage>& pages) {
    std::string text;
    for (const PrintedPage& page : pages) {
        text += "[page]\n";
        for (const PrintedLine& line : page) {
            text += "|" + encodeUtf8(line) + "|\n";
        }
    }
    return text;
}

class PrintedPagesCases : public ::testing::TestWithParam<PagesCase> {};

TEST_P(PrintedPagesCases, PagesAndLinesAsPrinted) {
    EXPECT_EQ(pagesText(printedPages(GetParam().jobText)), pagesText(GetParam().pages));
}

// A form feed ends the current page even if nothing was printed on it, but a new page exists only
// once something follows. So "a\r\n\f" is one page, "a\r\n\f\r\n" is two, and "\f" alone is one
// blank page.
INSTANTIATE_TEST_SUITE_P(
    PageBreaks, PrintedPagesCases,
    ::testing::Values(
        PagesCase{"an empty job prints no page", "", {}},
        PagesCase{"one line", "abc\r\n", {{U"abc"}}},
        PagesCase{"a last line without its line end", "abc\r\ndef", {{U"abc", U"def"}}},
        PagesCase{"a form feed starts the next page", "a\r\n\fb\r\n", {{U"a"}, {U"b"}}},
        PagesCase{"a form feed at the end starts no page", "a\r\n\f", {{U"a"}}},
        PagesCase{"a form feed with only a line end after it starts a page",
                  "a\r\n\f\r\n",
                  {{U"a"}, {U""}}},
        PagesCase{
            "a job starting with a form feed ejects a blank page first", "\fa\r\n", {{}, {U"a"}}},
        PagesCase{"two form feeds in a row leave a blank page", "a\f\fb", {{U"a"}, {}, {U"b"}}},
        PagesCase{"a form feed alone prints one blank page", "\f", {{}}},
        PagesCase{"a form feed inside a line ends the page with that line",
                  "ab\fcd\r\n",
                  {{U"ab"}, {U"cd"}}},
        PagesCase{"the line end after a form feed leaves the new page's first line blank",
                  "a\r\n\f\r\nBegin\r\n",
                  {{U"a"}, {U"", U"Begin"}}}));

// The text is built up by column, as a print head moves. In "abc\r  d" the head returns to column
// 0, two blanks leave a and b standing, and d replaces c, giving "abd". In "ab\b_" it steps back
// to column 1 and the underscore replaces b. Tabs in "a\tb\tc" put b at column 8 and c at column
// 16.
INSTANTIATE_TEST_SUITE_P(
    Lines, PrintedPagesCases,
    ::testing::Values(
        PagesCase{"blank lines, leading and trailing blanks are kept",
                  "\r\n\r\n  x  \r\n\r\n",
                  {{U"", U"", U"  x  ", U""}}},
        PagesCase{
            "a line feed without a carriage return ends the line too", "a\nb\n", {{U"a", U"b"}}},
        PagesCase{"a carriage return alone strikes over the line", "abc\rX\r\n", {{U"Xbc"}}},
        PagesCase{"blanks struck over leave the characters under them", "abc\r  d\r\n", {{U"abd"}}},
        PagesCase{"a longer line struck over lengthens it", "ab\rabcd\r\n", {{U"abcd"}}},
        PagesCase{"a backspace goes back one column, never before the first",
                  "ab\b_\r\n\b\bc\r\n",
                  {{U"a_", U"c"}}},
        PagesCase{
            "a tab moves on to the next multiple of 8", "a\tb\tc\r\n", {{U"a       b       c"}}},
        PagesCase{"other control characters and delete print nothing",
                  std::string("a\001b\033c\177d\000e\r\n", 10),
                  {{U"abcde"}}},
        PagesCase{"characters outside ASCII take one column each",
                  "╔═╗ Jörg µ ½\r\n",
                  {{U"╔═╗ Jörg µ ½"}}},
        PagesCase{"a byte that is not UTF-8 is one replacement character",
                  "a\377b\r\n",
                  {{U"a\uFFFDb"}}}));

// Read in binary, as the carriage returns and form feeds are what printedPages works on. If the
// file cannot be opened the result is empty.
std::string goldenReport() {
    std::ifstream file(VARNO_GOLDEN_REPORT, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The golden report has 10 form feeds and no blank page at its end.
TEST(PrintedPagesTest, GoldenReportHasElevenPagesOfItsLines) {
    const std::string golden = goldenReport();
    ASSERT_FALSE(golden.empty()) << "cannot read " << VARNO_GOLDEN_REPORT;
    const std::vector<PrintedPage> pages = printedPages(golden);
    // Ten form feeds with text after the last one make 10 + 1 pages. The assertions stop the test
    // before a page or line that is not there is indexed.
    ASSERT_EQ(pages.size(), 11u);
    // Five blank lines above the summary page's heading.
    ASSERT_GE(pages[0].size(), 6u);
    EXPECT_EQ(pages[0][4], U"");
    // find gives a position in bytes, which equals the column here because only blanks, one byte
    // each, stand before the heading.
    EXPECT_EQ(encodeUtf8(pages[0][5]).find("******* VARNO"), 18u);
    // The form feed is followed by a line end: each schedule page starts blank.
    EXPECT_EQ(pages[1][0], U"");
    // rfind with position 0 can match only at the start, so a result of 0 means that the line
    // begins with this text.
    EXPECT_EQ(encodeUtf8(pages[1][1]).rfind("Begin 01/01/1995", 0), 0u);
    // The last page ends in a blank line, so the yearly total is looked up one line before it.
    EXPECT_EQ(encodeUtf8(pages[10].back()), "");
    EXPECT_EQ(encodeUtf8(pages[10][pages[10].size() - 2]),
              "                              Principal for year     8815.30");
}

}  // namespace
}  // namespace varno::pdf
