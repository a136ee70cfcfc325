#pragma once
// The program's display on a pseudo-terminal of a chosen size, with one
// terminal description loaded through terminfo: each call hands back the
// bytes the display wrote for it, as the terminal received them.
#include <termios.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "linux/display/TerminalDisplay.h"
#include "linux/display/TerminalSession.h"
#include "linux/system/EventLoop.h"
#include "linux/system/ProgramSignals.h"
#include "linux/system/TerminalOutput.h"
#include "platform/ScreenImage.h"

namespace varno {

class DisplayOnPty {
  public:
    // The display drawn on a terminal of `rows` x `columns` in UTF-8; the
    // first frame (the terminal cleared for an empty screen) is kept.
    DisplayOnPty(int rows, int columns);
    ~DisplayOnPty();
    DisplayOnPty(const DisplayOnPty&) = delete;
    DisplayOnPty& operator=(const DisplayOnPty&) = delete;

    const std::string& firstFrame() const { return first_; }
    std::string present(const ScreenImage& image);
    // The terminal takes the new size and the program is told (SIGWINCH);
    // the bytes of the display's following it.
    std::string resize(int rows, int columns);

  private:
    // Runs `draw`, waits for what the display sent to go out, and returns
    // what reached the terminal's other side.
    template <typename Draw>
    std::string captured(const Draw& draw);
    void setSize(int rows, int columns);
    void read();

    int master_ = -1;
    int terminal_ = -1;
    // The display's own descriptor onto the terminal, which never blocks.
    int output_ = -1;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string received_;
    std::thread reader_;
    ProgramSignals signals_;
    std::optional<TerminalOutput> terminalOutput_;
    std::optional<EventLoop> loop_;
    // Not opened: the display writes its frames through it as they are.
    std::optional<TerminalSession> session_;
    // The description loaded when the display was made.
    TerminalDescription description_;
    std::optional<TerminalDisplay> display_;
    std::string first_;
};

}  // namespace varno
