/*
 * Checks that the console sees scripted keys only once their time has come.
 */
#include <gtest/gtest.h>

#include "support/ConsoleTest.h"

namespace varno::testing {

using ConsoleSmoke = ConsoleTest;

TEST_F(ConsoleSmoke, ScriptedKeyBecomesAvailableAfterItsWait) {
    keys.type("a").wait(std::chrono::milliseconds(1500)).type("b");
    EXPECT_EQ(console.pollKey(), "a");
    EXPECT_EQ(console.pollKey(), "");
    // Waiting moves the clock to the key's time but leaves the key for the next poll.
    console.awaitKey();
    EXPECT_EQ(vp.clock.steadyNow(), std::chrono::milliseconds(1500));
    EXPECT_EQ(console.pollKey(), "b");
    EXPECT_THROW(console.awaitKey(), ScriptExhausted);
}

}  // namespace varno::testing
