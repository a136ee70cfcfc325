// The text a print job hands on: in UTF-8, one piece for each line, and
// without the line ends after its last form feed.
#include "printing/JobText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varno {
namespace {

// The pieces a job of these printed characters writes, the last one from
// the job's end (empty when nothing is left).
std::vector<std::string> piecesOf(const std::string& printed) {
    JobText text;
    std::vector<std::string> pieces;
    for (char c : printed) {
        if (auto piece = text.add(static_cast<std::uint8_t>(c))) {
            pieces.push_back(*piece);
        }
    }
    pieces.push_back(text.finish());
    return pieces;
}

TEST(JobText, PiecesOfAJob) {
    struct Case {
        const char* what;
        std::string printed;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"a line at a time", "one\r\ntwo\r\n", {"one\r\n", "two\r\n", ""}},
        {"a line not ended waits for the end of the job", "one\r\nhalf", {"one\r\n", "half"}},
        {"code page 437 above 127 in UTF-8", "\x9c\xc4\r\n", {"\xc2\xa3\xe2\x94\x80\r\n", ""}},
        {"the line end after the last form feed is dropped",
         "page\r\n\x0c\r\n",
         {"page\r\n", "\x0c", ""}},
        {"so are empty lines after it", "\x0c\r\n\r\n\r\n", {"\x0c", ""}},
        {"a line after the form feed brings its line ends back",
         "\x0c\r\n\r\nnext\r\n",
         {"\x0c", "\r\n\r\nnext\r\n", ""}},
        {"a form feed after a form feed", "\x0c\r\n\x0c\r\n", {"\x0c", "\r\n\x0c", ""}},
        {"line ends with no form feed stay", "end\r\n\r\n\r\n", {"end\r\n", "\r\n", "\r\n", ""}},
        {"a form feed within a line", "a\x0c b\r\n", {"a\x0c b\r\n", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(piecesOf(c.printed), c.pieces) << c.what;
    }
}

TEST(JobText, EachJobStartsAfresh) {
    JobText text;
    EXPECT_EQ(text.add('\x0c'), std::nullopt);
    EXPECT_EQ(text.add('\r'), std::nullopt);
    EXPECT_EQ(text.add('\n'), "\x0c");
    EXPECT_EQ(text.finish(), "");
    // The next job's first line ends are its own.
    EXPECT_EQ(text.add('\r'), std::nullopt);
    EXPECT_EQ(text.add('\n'), "\r\n");
}

TEST(JobText, SpoolerBytesAreUtf8AboveAscii) {
    EXPECT_EQ(spoolerBytes('A'), "A");
    EXPECT_EQ(spoolerBytes('\r'), "\r");
    EXPECT_EQ(spoolerBytes('\n'), "\n");
    EXPECT_EQ(spoolerBytes('\x0c'), "\x0c");
    EXPECT_EQ(spoolerBytes(0x82), "\xc3\xa9");
    EXPECT_EQ(spoolerBytes(0xc4), "\xe2\x94\x80");
}

}  // namespace
}  // namespace varno
