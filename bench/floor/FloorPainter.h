#pragma once
// The floor's frames: the least a full-screen program of 80 x 25 green on
// black must send to show each screen on an xterm-like terminal.
#include <string>

#include "CellDiffWriter.h"
#include "FloorFrames.h"

namespace varno::bench {

class FloorPainter {
  public:
    explicit FloorPainter(FloorTerminal terminal = {});
    // The alternate screen and the keypad's application keys, the whole
    // screen cleared to green on black (blanks written over it where
    // clearing leaves the terminal's own background): appended before the
    // first frame.
    void start(std::string& out);
    // Appends the changed cells from the frame shown last to `next`.
    void paint(const CellGrid& next, std::string& out);
    // The terminal as it was: appended after the last frame.
    static void finish(std::string& out);

  private:
    FloorTerminal terminal_;
    CellDiffWriter writer_;
    CellGrid shown_;
};

}  // namespace varno::bench
