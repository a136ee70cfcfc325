#pragma once
// A screen-test fixture that keeps what the virtual terminal was shown each
// time the program waited (with the steady time of each frame) and the
// screen at the moment each tone started, and that can make the speaker
// raise an exception, so that tests can see the order of steps within a
// screen and what the screen loop does with a failure.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/Console.h"
#include "shell/ScreenLoop.h"
#include "shell/Session.h"
#include "support/ScreenText.h"
#include "support/VirtualPlatform.h"

namespace varno::testing {

// A terminal that keeps every frame it is handed.
class FrameRecorder : public Terminal {
  public:
    struct Frame {
        SteadyTime at;
        ScreenImage image;
    };
    explicit FrameRecorder(Clock& clock) : clock_(clock) {}
    void present(const ScreenImage& image) override {
        frames.push_back({clock_.steadyNow(), image});
    }

    std::vector<Frame> frames;

  private:
    Clock& clock_;
};

// A speaker that records like RecordingSpeaker, keeps the screen rows as
// they stood when each tone started, and runs an optional hook first (which
// may throw, as a failing device would).
class ToneWatcher : public Speaker {
  public:
    explicit ToneWatcher(RecordingSpeaker& inner) : inner_(inner) {}
    void watch(const ScreenModel& screen) { screen_ = &screen; }

    void startTone(int frequencyHz, std::chrono::milliseconds length) override {
        if (onTone) {
            onTone();
        }
        std::vector<std::string> rows;
        for (int row = 1; row <= screenRows; ++row) {
            rows.push_back(trimmedRow(*screen_, row));
        }
        screensAtTone.push_back(rows);
        inner_.startTone(frequencyHz, length);
    }
    void bell() override { inner_.bell(); }

    // Called at the start of every tone; empty for none.
    std::function<void()> onTone;
    // Rows 1 to 25 (index 0 to 24) at each tone.
    std::vector<std::vector<std::string>> screensAtTone;

  private:
    RecordingSpeaker& inner_;
    const ScreenModel* screen_ = nullptr;
};

class RecordedScreenTest : public ::testing::Test {
  protected:
    RecordedScreenTest() { speaker.watch(console.screen()); }

    VirtualPlatform vp;
    FrameRecorder terminal{vp.clock};
    ToneWatcher speaker{vp.speaker};
    Platform platform{terminal, vp.keyboard, vp.clock, speaker, vp.printer, vp.locks};
    Console console{platform};
    Session session{console};
    ScriptedKeyboard& keys = vp.keyboard;

    // Runs the screens from `start` until the program ends (its exit status)
    // or waits for a key the script does not have (std::nullopt).
    std::optional<int> runFrom(EntryPoint start) { return runUntilScriptEnds(session, start); }

    std::string row(int r) const { return trimmedRow(console.screen(), r); }
    // The first frame shown with this text in this row, if any.
    const FrameRecorder::Frame* frameShowing(int r, const std::string& text) const {
        for (const auto& frame : terminal.frames) {
            if (imageRow(frame.image, r) == text) {
                return &frame;
            }
        }
        return nullptr;
    }
};

}  // namespace varno::testing
