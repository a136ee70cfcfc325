#include "linux/display/TerminalDisplay.h"

#include <unistd.h>

#include "linux/display/TerminfoControls.h"
#include "platform/CodePage437.h"

namespace varno {

namespace {

constexpr int firstPrintable = 0x20;
constexpr int lastAscii = 0x7E;

}  // namespace

TerminalDisplay::TerminalDisplay(bool unicode, const TerminalDescription& description,
                                 const ProgramSignals& signals, TerminalSession& session)
    : unicode_(unicode),
      description_(description),
      model_(terminfoColourModel(description)),
      signals_(signals),
      session_(session),
      planner_(0, 0) {
    TerminalControls controls = terminfoControls(description_, model_);
    if (controls.foreground[0].empty()) {
        // Colours the description cannot set with its bold: none at all.
        model_ = ColourModel::None;
    }
    for (int colour = 0; colour < 16; ++colour) {
        boldForegrounds_[static_cast<std::size_t>(colour)] = foregroundColour(colour, model_).bold;
    }
    for (int code = 0; code < 256; ++code) {
        glyphs_[static_cast<std::size_t>(code)] = glyphOf(static_cast<std::uint8_t>(code));
    }
    const CellLook resting = look(Cell{' ', plainForeground, plainBackground});
    writer_.emplace(std::move(controls), static_cast<CellAppearance&>(*this), resting);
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
            writer_->writeNotice(tooSmallNotice,
                                 look(Cell{' ', noticeForeground, noticeBackground}), rows_,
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

// How a cell shows: its text-mode colours (backgrounds never bright), the
// bright ones in bold on 8 colours; without colours the terminal's own, with
// bold for the bright ones.
CellLook TerminalDisplay::look(const Cell& cell) {
    CellLook look;
    look.bold = boldForegrounds_[cell.foreground & 15];
    if (model_ != ColourModel::None) {
        look.foreground = static_cast<short>(cell.foreground & 15);
        look.background = static_cast<short>(cell.background & 7);
    }
    return look;
}

void TerminalDisplay::appendGlyph(const Cell& cell, std::string& out) const {
    const Glyph& glyph = glyphs_[cell.code];
    out.append(glyph.bytes, glyph.length);
}

TerminalDisplay::Glyph TerminalDisplay::glyphOf(std::uint8_t code) const {
    std::string bytes;
    if (unicode_) {
        appendUtf8(bytes, cp437ToUnicode(code));
    } else if (code >= firstPrintable && code <= lastAscii) {
        bytes.push_back(static_cast<char>(code));
    } else {
        bytes.push_back(code != 0 ? '?' : ' ');
    }
    Glyph glyph;
    glyph.length = bytes.copy(glyph.bytes, sizeof glyph.bytes);
    return glyph;
}

}  // namespace varno
