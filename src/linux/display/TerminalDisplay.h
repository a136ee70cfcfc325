#pragma once
// The display: shows the program's 80 x 25 screen image when the program is
// about to wait, or a notice while the terminal is too small. It alone
// writes to the terminal, through the frame writer.
#include <optional>
#include <string>

#include "linux/display/TerminalSession.h"
#include "linux/system/ProgramSignals.h"
#include "platform/Terminal.h"
#include "terminal/CellStyle.h"
#include "terminal/ColourStyle.h"
#include "terminal/FrameWriter.h"
#include "terminal/PaintPlanner.h"
#include "terminal/TerminalDescription.h"

namespace varno {

constexpr const char* tooSmallNotice = "VARNO needs a terminal of at least 80 columns and 25 rows";
// The notice's second line: how to go on.
constexpr const char* tooSmallAdvice = "Make the window larger, or press Ctrl+C to quit";

class TerminalDisplay : public Terminal {
  public:
    // Draws on the terminal set up by `session`, writing through it. With
    // unicode false (a locale that is not UTF-8) only the ASCII characters
    // are shown as they are. The size changes of the terminal, and its
    // return after the program was stopped, come through `signals`.
    // The terminal is drawn on as `description` says.
    TerminalDisplay(bool unicode, const TerminalDescription& description,
                    const ProgramSignals& signals, TerminalSession& session);

    // Follows a size change first; then sends the cells that changed since
    // the last image and places the cursor, or after a size change the whole
    // terminal cleared and every cell, or the notice while the terminal is
    // smaller than 80 x 25. The image is kept. A frame that still waits for
    // the terminal without having begun is replaced: by the whole screen,
    // since the terminal never saw it.
    void present(const ScreenImage& image) override;
    // The same, its bytes sent with the session's end.
    void presentLast(const ScreenImage& image) override;
    // Asks the terminal for its size after a size change and shows the kept
    // image afresh, or the notice: the screen's waits call it.
    void followSize();

  private:
    // Whether the terminal changed its size (or came back from a stop); if
    // so the planner learns the size.
    bool takeSizeChange();
    // Paints the image: in full when the frame before it was dropped.
    void paint(const ScreenImage& image);
    void draw(const Paint& paint);

    CellStyle style_;
    const ProgramSignals& signals_;
    TerminalSession& session_;
    // The frame drawn goes out with the session's end.
    bool last_ = false;
    int rows_ = 0;
    int columns_ = 0;
    PaintPlanner planner_;
    std::optional<FrameWriter> writer_;
    std::string frame_;
};

}  // namespace varno
