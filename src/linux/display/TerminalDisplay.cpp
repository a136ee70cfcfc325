#include "linux/display/TerminalDisplay.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "linux/display/Terminfo.h"
#include "linux/display/TerminfoControls.h"

namespace varno {

namespace {

// The terminal's size as it reports it; where it reports none, the size its
// description gives.
void terminalSize(int& rows, int& columns) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows = size.ws_row;
        columns = size.ws_col;
        return;
    }
    rows = terminfoNumber("lines");
    columns = terminfoNumber("cols");
}

}  // namespace

TerminalDisplay::TerminalDisplay(bool unicode, const ProgramSignals& signals,
                                 TerminalSession& session)
    : style_(terminfoColourModel(), unicode), signals_(signals), session_(session), planner_(0, 0) {
    const CellLook resting = style_.look(Cell{' ', plainForeground, plainBackground});
    writer_.emplace(terminfoControls(style_.model()), style_, resting);
    terminalSize(rows_, columns_);
    planner_.resized(rows_, columns_);
    // A blank screen in the screens' plain colours: the first screen then
    // changes only the cells that show something else.
    ScreenImage blank;
    for (auto& row : blank.cells) {
        row.fill(Cell{' ', plainForeground, plainBackground});
    }
    draw(planner_.paint(blank));
}

void TerminalDisplay::present(const ScreenImage& image) {
    takeSizeChange();
    draw(planner_.paint(image));
}

void TerminalDisplay::presentLast(const ScreenImage& image) {
    last_ = true;
    present(image);
    last_ = false;
}

void TerminalDisplay::followSize() {
    if (takeSizeChange()) {
        draw(planner_.paint(planner_.image()));
    }
}

bool TerminalDisplay::takeSizeChange() {
    if (!signals_.takeResize()) {
        return false;
    }
    terminalSize(rows_, columns_);
    // The terminal may have cut, moved or lost what it showed, and after a
    // stop its attributes are not known either.
    writer_->forget();
    planner_.resized(rows_, columns_);
    return true;
}

void TerminalDisplay::draw(const Paint& paint) {
    const ScreenImage& image = planner_.image();
    frame_.clear();
    switch (paint.kind) {
        case PaintKind::Nothing:
            return;
        case PaintKind::Notice:
            writer_->writeNotice(tooSmallNotice,
                                 style_.look(Cell{' ', noticeForeground, noticeBackground}), rows_,
                                 columns_, frame_);
            break;
        case PaintKind::WholeScreen:
            writer_->writeWhole(image, rows_, columns_, frame_);
            break;
        case PaintKind::ChangedCells:
            writer_->write(image, paint.cells, frame_);
            break;
    }
    // A terminal that takes no more loses the frame; the next whole screen
    // puts it right.
    if (last_) {
        session_.sendAtEnd(frame_);
    } else {
        session_.send(frame_);
    }
}

}  // namespace varno
