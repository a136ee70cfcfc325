#include "printing/ReportStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>

namespace varno {
namespace {

// A report of many lines, each telling its number, across several growths.
std::string numberedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "row " + std::to_string(i) + " of the report\r\n";
    }
    return text;
}

TEST(ReportStore, GivesBackEverythingAddedAcrossItsGrowths) {
    ReportStore store;
    const std::string report = numberedLines(20000);  // about 500 KB
    for (std::size_t at = 0; at < report.size(); at += 37) {
        ASSERT_EQ(store.append(std::string_view(report).substr(at, 37)), 0);
    }
    std::string_view text;
    ASSERT_EQ(store.view(text), 0);
    EXPECT_EQ(text, report);
    EXPECT_EQ(store.size(), report.size());

    store.clear();
    ASSERT_EQ(store.view(text), 0);
    EXPECT_TRUE(text.empty());
    ASSERT_EQ(store.append("the next report\r\n"), 0);
    ASSERT_EQ(store.view(text), 0);
    EXPECT_EQ(text, "the next report\r\n");
}

// A limit on the size of files is for the files the program writes, not for
// the report it holds while it prints: under `ulimit -f 1` a long report is
// still kept whole.
TEST(ReportStore, FileSizeLimitDoesNotLimitIt) {
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const sighandler_t previousSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ReportStore store;
    const std::string report = numberedLines(5000);
    const int error = store.append(report);
    std::string_view text;
    const int viewError = store.view(text);
    const bool whole = text == report;
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousSignal);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(viewError, 0);
    EXPECT_TRUE(whole);
}

}  // namespace
}  // namespace varno
