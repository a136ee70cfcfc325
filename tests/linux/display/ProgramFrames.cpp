#include "linux/display/ProgramFrames.h"

#include <chrono>
#include <string>

#include "console/Console.h"
#include "shell/ScreenLoop.h"
#include "shell/Session.h"
#include "support/VirtualPlatform.h"

namespace varno {

namespace {

std::vector<ScreenImage> runTheProgram() {
    testing::VirtualPlatform vp;
    Console console{vp.platform};
    Session session{console};
    vp.terminal.keepFrames();
    // Each key a moment after the screen waits for it, so that each screen
    // on the way is presented: the menu, the date screen, the terms typed,
    // the summary, the months prompt, two years and the end selection.
    for (const char key : std::string("2"
                                      "01/01/1995\r100000\r0\r8.5\r30\r"
                                      "+0\r0\r2\r"
                                      "24\r"
                                      "x"
                                      "3\r")) {
        vp.keyboard.wait(std::chrono::milliseconds(300)).type(std::string(1, key));
    }
    try {
        runScreenLoop(session, EntryPoint::ColdStart);
    } catch (const testing::ScriptExhausted&) {
        // Every scripted screen has been shown.
    }
    std::vector<ScreenImage> frames;
    for (const auto& frame : vp.terminal.frames()) {
        frames.push_back(frame.image);
    }
    return frames;
}

}  // namespace

const std::vector<ScreenImage>& programFrames() {
    static const std::vector<ScreenImage> frames = runTheProgram();
    return frames;
}

int firstFrameShowing(int row, const char* text) {
    const std::vector<ScreenImage>& frames = programFrames();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        std::string shown;
        for (int column = 1; column <= screenColumns; ++column) {
            shown.push_back(static_cast<char>(frames[i].at(row, column).code));
        }
        if (shown.find(text) != std::string::npos) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace varno
