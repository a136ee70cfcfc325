#pragma once
// The fixture of every screen test: the console fixture with the session the
// screens work on, and the screen loop to run them from any entry point.
#include <optional>

#include "screens/EntryPoint.h"
#include "shell/ScreenLoop.h"
#include "shell/Session.h"
#include "support/ConsoleTest.h"
#include "support/EntryPointPrinting.h"

namespace varno::testing {

class ScreenTest : public ConsoleTest {
  protected:
    Session session{console};

    // Runs the screens from `start` until the program ends (its exit status)
    // or waits for a key the script does not have (std::nullopt).
    std::optional<int> runFrom(EntryPoint start) {
        try {
            return runScreenLoop(session, start);
        } catch (const ScriptExhausted&) {
            return std::nullopt;
        }
    }
};

// A screen test that keeps every image the terminal is shown, from the start.
class RecordedScreenTest : public ScreenTest {
  protected:
    RecordedScreenTest() { vp.terminal.keepFrames(); }
};

}  // namespace varno::testing
