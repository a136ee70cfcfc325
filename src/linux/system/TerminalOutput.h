#pragma once
// What the program sends to the terminal, on a descriptor that never blocks:
// a terminal that stops reading never holds the program. A frame the terminal
// does not take at once waits, one frame at most: the rest of a frame begun
// always goes out before anything else, so that no escape sequence is cut; a
// newer frame replaces a waiting one that has not begun (the display then
// draws the whole screen, since the terminal never saw the one replaced).
#include <chrono>
#include <string>
#include <string_view>

namespace varno {

class TerminalOutput {
  public:
    // Writes to `fd`, which the caller has made non-blocking.
    explicit TerminalOutput(int fd) : fd_(fd) {}

    int fd() const { return fd_; }

    // Drops the frame that waits without having begun, if there is one, and
    // tells whether one was dropped: the next frame must then be the whole
    // screen. Called before a frame is made.
    bool dropWaitingFrame();
    // Sends a frame: as much as the terminal takes now; the rest goes out
    // as the terminal reads (writeSome). A frame that waits behind the
    // rest of another must not have been dropped: see dropWaitingFrame.
    void sendFrame(std::string frame);
    // Bytes that must reach the terminal whatever frames are dropped (the
    // modes the program sets): they go out after the rest of a frame begun
    // and before a frame that waits.
    void sendControls(std::string_view bytes);
    // The terminal's bell, rung with the next bytes that go out (the loop's
    // next pass at the latest): once however often it is asked for before.
    void ringBell(std::string_view bell);

    // Writes what the terminal takes now; true when nothing waits any more.
    bool writeSome();
    // Whether bytes wait for the terminal.
    bool pending() const { return !begun_.empty() || !waiting_.empty() || bellDue_; }
    // Whether bytes wait and the terminal has taken none for `quiet`.
    bool stalled(std::chrono::milliseconds quiet) const;

    // At the end: what still waits is sent first, then `bytes`, as far as the
    // terminal takes them now; the rest is lost.
    void sendLast(std::string_view bytes);

  private:
    int fd_;
    // The rest of a frame that has begun to go out (and bells behind it).
    std::string begun_;
    // A frame not begun yet.
    std::string waiting_;
    // A bell to ring before the waiting frame begins.
    std::string bell_;
    bool bellDue_ = false;
    std::chrono::steady_clock::time_point lastProgress_{};
};

// A descriptor of its own onto the terminal on `fd`, non-blocking (opened
// anew, so that the flag is not shared with the shell's descriptors); `fd`
// itself made non-blocking where the terminal cannot be opened again. The
// second value tells whether `fd`'s own flags were changed (and must be put
// back at the end).
struct PrivateOutput {
    int fd = -1;
    bool sharedFlags = false;
};
PrivateOutput openPrivateOutput(int fd);
// Puts back what openPrivateOutput changed.
void closePrivateOutput(const PrivateOutput& output, int fd);

}  // namespace varno
