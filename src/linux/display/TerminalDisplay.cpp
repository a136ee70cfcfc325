#include "linux/display/TerminalDisplay.h"

#include "linux/display/TerminfoControls.h"

namespace varno {

TerminalDisplay::TerminalDisplay(bool unicode, const TerminalDescription& description,
                                 const ProgramSignals& signals, TerminalSession& session)
    : style_(terminfoColourModel(description), unicode),
      signals_(signals),
      session_(session),
      planner_(0, 0) {
    const CellLook resting = style_.look(Cell{' ', plainForeground, plainBackground});
    writer_.emplace(terminfoControls(description, style_.model()), style_, resting);
    session_.terminalSize(rows_, columns_);
    planner_.resized(rows_, columns_);
    // A blank screen in the screens' plain colours: the first screen then
    // changes only the cells that show something else.
    ScreenImage blank;
    for (auto& row : blank.cells) {
        row.fill(Cell{' ', plainForeground, plainBackground});
    }
    session_.rowsChanged(rows_);
    paint(blank);
}

void TerminalDisplay::present(const ScreenImage& image) {
    takeSizeChange();
    paint(image);
}

void TerminalDisplay::presentLast(const ScreenImage& image) {
    last_ = true;
    present(image);
    last_ = false;
}

void TerminalDisplay::followSize() {
    if (takeSizeChange()) {
        paint(planner_.image());
    }
}

void TerminalDisplay::paint(const ScreenImage& image) {
    if (session_.loop().output().dropWaitingFrame()) {
        // The terminal never saw the frame dropped.
        writer_->forget();
        planner_.resized(rows_, columns_);
    }
    draw(planner_.paint(image));
    session_.loop().setScreenShows(planner_.showsScreen());
}

bool TerminalDisplay::takeSizeChange() {
    if (!signals_.takeResize()) {
        return false;
    }
    session_.terminalSize(rows_, columns_);
    session_.rowsChanged(rows_);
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
            writer_->writeNotice(std::string(tooSmallNotice) + "\n" + tooSmallAdvice,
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
