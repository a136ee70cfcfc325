// The job collector: what it holds while a report prints, what is taken at
// each line end, and the whole job at the end.
#include "printing/JobCollector.h"

#include <gtest/gtest.h>

#include <string>

namespace varno {
namespace {

void addAll(JobCollector& collector, std::string_view text) {
    for (char c : text) {
        collector.add(static_cast<std::uint8_t>(c));
    }
}

TEST(JobCollectorTest, TellsWhenALineIsWholeAndGivesTheLinesOnce) {
    JobCollector collector;
    EXPECT_FALSE(collector.add('a'));
    EXPECT_FALSE(collector.add('\r'));
    EXPECT_TRUE(collector.add('\n'));
    addAll(collector, "b\x9c\r\n");
    // Code page 437 in UTF-8, the lines in order.
    EXPECT_EQ(collector.takeLines(), "a\r\nb\xc2\xa3\r\n");
    EXPECT_EQ(collector.takeLines(), "");
    addAll(collector, "half");
    EXPECT_EQ(collector.takeLines(), "") << "a line not yet ended stays";
    EXPECT_EQ(collector.finish(), "half");
}

TEST(JobCollectorTest, WholeJobAtTheEndWithoutTheLineEndsAfterItsLastPage) {
    JobCollector collector;
    addAll(collector, "page\r\n\x0c\r\nnext\r\n\x0c\r\n");
    EXPECT_EQ(collector.size(), std::string("page\r\n\x0c\r\nnext\r\n\x0c").size());
    EXPECT_EQ(collector.finish(), "page\r\n\x0c\r\nnext\r\n\x0c");
    EXPECT_EQ(collector.size(), 0u);
    // The next job starts clean: no line end held back from the last one.
    addAll(collector, "x\r\n");
    EXPECT_EQ(collector.finish(), "x\r\n");
}

TEST(JobCollectorTest, DiscardedJobLeavesNothingForTheNext) {
    JobCollector collector;
    addAll(collector, "cut\r\noff\x0c\r\n");
    collector.discard();
    EXPECT_EQ(collector.size(), 0u);
    addAll(collector, "new\r\n");
    EXPECT_EQ(collector.finish(), "new\r\n");
}

}  // namespace
}  // namespace varno
