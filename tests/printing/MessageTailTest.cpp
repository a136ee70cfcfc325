// The last words of a helper program, kept within a bound.
#include "printing/MessageTail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varno {
namespace {

TEST(MessageTailTest, LastLineThatSaysSomething) {
    struct Case {
        std::vector<std::string> reads;
        std::string last;
    };
    const Case cases[] = {
        {{}, ""},
        {{"\n\n  \r\n"}, ""},
        {{"lp: one\n"}, "lp: one"},
        {{"first\nsecond  \r\n\n"}, "second"},
        // A line that came in pieces.
        {{"lp: Unable to ", "finish request.", "\n"}, "lp: Unable to finish request."},
        // A progress line overwritten with a carriage return.
        {{"50%\r100%\n"}, "100%"},
    };
    for (const Case& c : cases) {
        MessageTail tail;
        for (const std::string& read : c.reads) {
            tail.add(read);
        }
        EXPECT_EQ(tail.lastLine(), c.last) << testing::PrintToString(c.reads);
    }
}

TEST(MessageTailTest, KeepsOnlyTheLastBytesHoweverMuchIsSaid) {
    MessageTail tail(64);
    for (int i = 0; i < 10'000; ++i) {
        tail.add("lp: warning " + std::to_string(i) + "\n");
    }
    tail.add("lp: the real last error\n");
    EXPECT_EQ(tail.kept().size(), 64u);
    EXPECT_EQ(tail.lastLine(), "lp: the real last error");
    // One read larger than the bound keeps its own end.
    tail.add(std::string(100, 'x') + "\nend\n");
    EXPECT_EQ(tail.kept().size(), 64u);
    EXPECT_EQ(tail.lastLine(), "end");
}

}  // namespace
}  // namespace varno
