#include "terminal/FrameWriter.h"

#include <algorithm>
#include <utility>

namespace varno {

namespace {

// Further left than this a placement or a column move is never longer.
constexpr int maximumLeftMoves = 3;

// Whether the string is one attribute control with parameters: ESC [, digits,
// ';' and ':' (at least one), m.
bool attributeControl(const std::string& text) {
    if (text.size() < 4 || text[0] != '\x1b' || text[1] != '[' || text.back() != 'm') {
        return false;
    }
    return std::all_of(text.begin() + 2, text.end() - 1,
                       [](char c) { return (c >= '0' && c <= '9') || c == ';' || c == ':'; });
}

// Appends an attribute string; after another attribute control with
// parameters just appended (`merged` says so), its parameters join that one:
// ESC [ 37 m ESC [ 41 m sets what ESC [ 37 ; 41 m sets.
void appendAttribute(const std::string& text, bool& merged, std::string& out) {
    if (text.empty()) {
        return;
    }
    const bool control = attributeControl(text);
    if (control && merged) {
        out.back() = ';';
        out.append(text, 2);
    } else {
        out += text;
    }
    merged = control;
}

// The text in rows of at most `columns`: each of its lines ('\n' between
// them) broken at blanks (the blank where it breaks shown in neither row);
// a word longer than a row is cut.
std::vector<std::string_view> linesOf(std::string_view text, int columns) {
    std::vector<std::string_view> lines;
    const auto width = static_cast<std::size_t>(std::max(columns, 1));
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        do {
            std::size_t length = std::min(line.size(), width);
            std::size_t next = length;
            if (length < line.size()) {
                const std::size_t blank = line.rfind(' ', width);
                if (blank != std::string_view::npos && blank > 0) {
                    length = blank;
                    next = blank + 1;
                }
            }
            lines.push_back(line.substr(0, length));
            line.remove_prefix(next);
        } while (!line.empty());
    }
    return lines;
}

}  // namespace

FrameWriter::FrameWriter(TerminalControls controls, const CellStyle& style, CellLook resting)
    : controls_(std::move(controls)),
      style_(style),
      resting_(resting),
      now_(resting),
      placements_(static_cast<std::size_t>(screenRows * screenColumns)),
      columnMoves_(static_cast<std::size_t>(screenColumns)),
      rowMoves_(static_cast<std::size_t>(screenRows)),
      rightMoves_(static_cast<std::size_t>(screenColumns)) {
    blankCharacters_.fill(-1);
    shortestPlacement_ = placement(0, 0).size();
}

void FrameWriter::forget() {
    cursor_ = Cursor{};
    lookKnown_ = false;
}

void FrameWriter::write(const ScreenImage& image, const std::vector<CellPlace>& cells,
                        std::string& out) {
    now_ = resting_;
    if (!lookKnown_) {
        // The terminal's attributes are not known: the first frame after
        // sets the look afresh.
        startAfresh(out);
    }
    drawRows(image, cells, out);
    finish(image, out);
}

void FrameWriter::writeWhole(const ScreenImage& image, int rows, int columns, std::string& out) {
    screenInCorner_ = rows == screenRows && columns == screenColumns;
    startAfresh(out);
    clearInLook(resting_, rows, columns, screenColumns, out);
    // After clearing, the blanks in the resting background already show;
    // where clearing cannot give that background every cell is drawn.
    const bool cleared = clearsTo(resting_);
    whole_.clear();
    CellLook look;
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            if (cleared && isBlank(image.at(row, column), look) &&
                look.background == resting_.background) {
                continue;
            }
            whole_.push_back({row, column});
        }
    }
    placeEachRow_ = true;
    drawRows(image, whole_, out);
    placeEachRow_ = false;
    finish(image, out);
}

void FrameWriter::writeNotice(std::string_view text, const CellLook& look, int rows, int columns,
                              std::string& out) {
    startAfresh(out);
    clearInLook(look, rows, columns, 0, out);
    // On a narrow terminal the text goes on in the rows below, each placed,
    // as far as the terminal has rows; it never scrolls the terminal.
    const std::vector<std::string_view> lines = linesOf(text, columns);
    for (int row = 0; row < rows && row < static_cast<int>(lines.size()); ++row) {
        std::string_view line = lines[static_cast<std::size_t>(row)];
        if (controls_.cornerScrolls && row == rows - 1 &&
            line.size() == static_cast<std::size_t>(columns)) {
            line.remove_suffix(1);
        }
        out += controls_.cursorTo(row, 0);
        out += line;
    }
    cursor_ = Cursor{};
    changeLook(resting_, out);
}

void FrameWriter::startAfresh(std::string& out) {
    out += controls_.plain;
    out += controls_.plainColours;
    now_ = CellLook{};
    cursor_ = Cursor{};
    lookKnown_ = true;
}

bool FrameWriter::clearsTo(const CellLook& look) const {
    return controls_.erasesInColour || (look.foreground == -1 && look.background == -1);
}

void FrameWriter::clearInLook(const CellLook& ground, int rows, int columns, int fromColumn,
                              std::string& out) {
    changeLook(ground, out);
    out += controls_.clearAll;
    cursor_ = Cursor{};
    if (clearsTo(ground)) {
        return;
    }
    CellLook blankGround = ground;
    blankGround.bold = false;
    changeLook(blankGround, out);
    for (int row = 0; row < rows; ++row) {
        const int first = row < screenRows ? fromColumn : 0;
        int last = columns;
        if (controls_.cornerScrolls && row == rows - 1) {
            --last;
        }
        if (first >= last) {
            continue;
        }
        out += controls_.cursorTo(row, first);
        out.append(static_cast<std::size_t>(last - first), ' ');
    }
}

void FrameWriter::drawRows(const ScreenImage& image, const std::vector<CellPlace>& cells,
                           std::string& out) {
    for (std::size_t first = 0; first < cells.size();) {
        std::size_t last = first + 1;
        while (last < cells.size() && cells[last].row == cells[first].row) {
            ++last;
        }
        if (placeEachRow_) {
            cursor_ = Cursor{};
        }
        writeRow(image, cells, first, last, out);
        first = last;
    }
}

void FrameWriter::finish(const ScreenImage& image, std::string& out) {
    // The attributes go back before the cursor moves (some terminals move
    // badly in bold), and again after cells written on the way.
    changeLook(resting_, out);
    moveTo(image, image.cursorRow - 1, image.cursorColumn - 1, out);
    changeLook(resting_, out);
}

void FrameWriter::writeRow(const ScreenImage& image, const std::vector<CellPlace>& cells,
                           std::size_t first, std::size_t last, std::string& out) {
    const int row = cells[first].row;
    // From `tail` on the row holds blanks of one look that the terminal can
    // erase; the changed cells there are erased at once where that is
    // shorter than writing them.
    int tail = screenColumns + 1;
    CellLook blankLook;
    if (isBlank(image.at(row, screenColumns), blankLook) && canErase(blankLook)) {
        CellLook look;
        --tail;
        // No further than the first changed cell: erasing starts at one.
        while (tail > cells[first].column && isBlank(image.at(row, tail - 1), look) &&
               look == blankLook) {
            --tail;
        }
    }
    std::size_t erasedFrom = last;
    while (erasedFrom > first && cells[erasedFrom - 1].column >= tail) {
        --erasedFrom;
    }
    if (last - erasedFrom <= controls_.eraseToEnd.size()) {
        erasedFrom = last;
    }
    for (std::size_t i = first; i < erasedFrom; ++i) {
        const CellPlace& place = cells[i];
        // Where writing the terminal's bottom right cell scrolls it, the
        // image's is never written when it is the terminal's: it is row
        // 25's, which stays blank.
        if (controls_.cornerScrolls && screenInCorner_ && place.row == screenRows &&
            place.column == screenColumns) {
            continue;
        }
        moveTo(image, place.row - 1, place.column - 1, out);
        putCell(image.at(place.row, place.column), place.row - 1, place.column - 1, out);
    }
    if (erasedFrom < last) {
        moveTo(image, row - 1, cells[erasedFrom].column - 1, out);
        // The erased cells take the current background, and show nothing
        // of the foreground.
        if (blankLook.background != -1) {
            blankLook.foreground = now_.foreground;
            blankLook.bold = now_.bold;
        }
        changeLook(blankLook, out);
        out += controls_.eraseToEnd;
    }
}

void FrameWriter::putCell(const Cell& cell, int row, int column, std::string& out) {
    changeLook(lookToWrite(cell), out);
    style_.appendGlyph(cell, out);
    if (column + 1 < screenColumns) {
        cursor_ = {row, column + 1};
    } else {
        // After the last column the terminal waits to wrap: only a
        // placement is sure to land where it should.
        cursor_ = Cursor{};
    }
}

void FrameWriter::moveTo(const ScreenImage& image, int row, int column, std::string& out) {
    if (cursor_.row == row && cursor_.column == column) {
        return;
    }
    // The shortest move relative to the cursor, if any.
    const std::string* move = nullptr;
    const auto consider = [&move](const std::string& candidate) {
        if (!candidate.empty() && (move == nullptr || candidate.size() < move->size())) {
            move = &candidate;
        }
    };
    if (cursor_.row == row) {
        if (column == 0) {
            consider(controls_.carriageReturn);
        }
        if (controls_.columnTo) {
            consider(kept(columnMoves_, column, [&] { return controls_.columnTo(column); }));
        }
        const int distance = column - cursor_.column;
        if (distance == 1) {
            consider(controls_.right);
        } else if (distance > 1 && controls_.rightBy) {
            consider(kept(rightMoves_, distance, [&] { return controls_.rightBy(distance); }));
        } else if (distance < 0 && -distance <= maximumLeftMoves && !controls_.left.empty()) {
            composed_.clear();
            for (int step = 0; step < -distance; ++step) {
                composed_ += controls_.left;
            }
            consider(composed_);
        }
        // A few unchanged cells between the cursor and the place are
        // written again where that is shorter than any move.
        const std::size_t bound = move != nullptr ? move->size() : std::string::npos;
        if (column > cursor_.column && static_cast<std::size_t>(column - cursor_.column) < bound) {
            const CellLook before = now_;
            scratch_.clear();
            for (int at = cursor_.column; at < column && scratch_.size() < bound; ++at) {
                const Cell& unchanged = image.at(row + 1, at + 1);
                changeLook(lookToWrite(unchanged), scratch_);
                style_.appendGlyph(unchanged, scratch_);
            }
            const CellLook after = now_;
            now_ = before;
            if (scratch_.size() < bound && (scratch_.size() <= shortestPlacement_ ||
                                            scratch_.size() <= placement(row, column).size())) {
                now_ = after;
                out += scratch_;
                cursor_.column = column;
                return;
            }
        }
    } else if (cursor_.row >= 0) {
        if (cursor_.column == column && controls_.rowTo) {
            consider(kept(rowMoves_, row, [&] { return controls_.rowTo(row); }));
        }
        if (row == cursor_.row + 1 && !controls_.lineDown.empty()) {
            if (column == cursor_.column) {
                consider(controls_.lineDown);
            } else if (column == 0 && !controls_.carriageReturn.empty()) {
                composed_ = controls_.carriageReturn + controls_.lineDown;
                consider(composed_);
            } else if (controls_.columnTo) {
                composed_ = controls_.lineDown;
                composed_ += kept(columnMoves_, column, [&] { return controls_.columnTo(column); });
                consider(composed_);
            }
        }
    }
    // The placement where it is shorter than any move: formatted only where
    // it may be.
    if (move == nullptr ||
        (move->size() > shortestPlacement_ && placement(row, column).size() < move->size())) {
        move = &placement(row, column);
    }
    if (!controls_.movesInBold && now_.bold) {
        changeLook(resting_, out);
    }
    out += *move;
    cursor_ = {row, column};
}

void FrameWriter::changeLook(const CellLook& next, std::string& out) {
    if (now_ == next) {
        return;
    }
    const bool hadColours = now_.foreground != -1 || now_.background != -1;
    const bool ownColourBack = (now_.foreground != -1 && next.foreground == -1) ||
                               (now_.background != -1 && next.background == -1);
    // Bold only goes off with every attribute; the terminal's own colours
    // come back on their own where the terminal can, else so too.
    bool merged = false;
    if ((now_.bold && !next.bold) || (ownColourBack && controls_.plainColours.empty())) {
        appendAttribute(controls_.plain, merged, out);
        if (hadColours) {
            appendAttribute(controls_.plainColours, merged, out);
        }
        now_ = CellLook{};
    } else if (ownColourBack) {
        appendAttribute(controls_.plainColours, merged, out);
        now_.foreground = -1;
        now_.background = -1;
    }
    if (next.bold && !now_.bold) {
        appendAttribute(controls_.bold, merged, out);
    }
    if (next.foreground != now_.foreground) {
        appendAttribute(controls_.foreground[static_cast<std::size_t>(next.foreground & 15)],
                        merged, out);
    }
    if (next.background != now_.background) {
        appendAttribute(controls_.background[static_cast<std::size_t>(next.background & 7)], merged,
                        out);
    }
    now_ = next;
}

CellLook FrameWriter::lookToWrite(const Cell& cell) {
    const CellLook look = style_.look(cell);
    // A background of the terminal's own would take the foreground's too.
    if (look.background != -1 && blankCharacter(cell.code)) {
        return {now_.foreground, look.background, now_.bold};
    }
    return look;
}

bool FrameWriter::isBlank(const Cell& cell, CellLook& look) {
    if (!blankCharacter(cell.code)) {
        return false;
    }
    look = style_.look(cell);
    return true;
}

bool FrameWriter::blankCharacter(std::uint8_t code) {
    signed char& known = blankCharacters_[code];
    if (known < 0) {
        glyph_.clear();
        style_.appendGlyph(Cell{code, 0, 0}, glyph_);
        known = glyph_ == " " ? 1 : 0;
    }
    return known == 1;
}

bool FrameWriter::canErase(const CellLook& look) const {
    return !controls_.eraseToEnd.empty() &&
           (controls_.erasesInColour || (look.foreground == -1 && look.background == -1));
}

const std::string& FrameWriter::placement(int row, int column) {
    return kept(placements_, row * screenColumns + column,
                [&] { return controls_.cursorTo(row, column); });
}

}  // namespace varno
