// The titles of print jobs: the name as printable text, and the time the
// job started, so that titles differ and sort by time.
#include "printing/JobTitle.h"

#include <gtest/gtest.h>

#include <string>

namespace varno {
namespace {

std::tm timeOf(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

TEST(JobTitle, NameAndTime) {
    const std::tm started = timeOf(2026, 3, 4, 9, 5, 7);
    struct Case {
        std::string name;
        std::string title;
    };
    const Case cases[] = {
        {"A. BORROWER", "VARNO report 2026-03-04 09:05:07 A. BORROWER"},
        {"", "VARNO report 2026-03-04 09:05:07"},
        {"   ", "VARNO report 2026-03-04 09:05:07"},
        {"  SMITH  ", "VARNO report 2026-03-04 09:05:07 SMITH"},
        // Control codes go; the name keeps its inner blanks.
        {"JO\x07\x1b[2J  ANN\x7f", "VARNO report 2026-03-04 09:05:07 JO[2J  ANN"},
        // Code page 437 letters in UTF-8; the non-breaking space is a blank.
        {"M\x81LLER\xff", "VARNO report 2026-03-04 09:05:07 M\xc3\xbcLLER"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printJobTitle(c.name, started), c.title) << c.name;
    }
}

TEST(JobTitle, TitlesSortByTheTimeTheyStarted) {
    EXPECT_LT(printJobTitle("ZED", timeOf(2026, 9, 30, 23, 59, 59)),
              printJobTitle("ADAMS", timeOf(2026, 10, 1, 0, 0, 0)));
}

TEST(JobTitle, LongNameIsShortenedToTheLongestTitleWithoutSplittingACharacter) {
    const std::tm started = timeOf(2026, 3, 4, 9, 5, 7);
    const std::string start = "VARNO report 2026-03-04 09:05:07 ";
    // 255 characters, the longest answer: one byte each, then two.
    struct Case {
        std::string name;
        std::string kept;
    };
    const Case cases[] = {
        {std::string(255, 'N'), std::string(longestJobTitle - start.size(), 'N')},
        {std::string(255, '\x81'),
         [&start] {
             std::string letters;
             while (letters.size() + 2 <= longestJobTitle - start.size()) {
                 letters += "\xc3\xbc";
             }
             return letters;
         }()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printJobTitle(c.name, started), start + c.kept);
    }
}

}  // namespace
}  // namespace varno
