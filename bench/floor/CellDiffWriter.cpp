/*
 * Turns the difference between two grids into terminal bytes while keeping track of the cursor and
 * colours those bytes leave behind. write takes the rows from top to bottom; writeRow builds its
 * candidates on copies of the state and keeps the chosen bytes together with the state that
 * belongs to them. moveTo and setColours compare the state they are given with what is wanted,
 * append only what is missing and update it. state_ lasts from one write to the next, so `shown`
 * must be what the terminal displays, and assume must follow output from elsewhere that moves the
 * cursor or changes colours.
 */
#include "CellDiffWriter.h"

#include <cstring>

namespace varno::bench {

namespace {

constexpr int pendingWrap = gridColumns + 1;
constexpr int maximumBackspaces = 3;

// Turns a 1-based position into a 0-based index: row 2, column 1 gives 80, and row 25, column 80
// gives 1999.
std::size_t at(int row, int column) {
    return static_cast<std::size_t>((row - 1) * gridColumns + column - 1);
}

bool blankCell(const CellGrid& grid, std::size_t i) {
    return grid.codes[i] == ' ' || grid.codes[i] == 0;
}

int backgroundOf(int colours) {
    return colours >> 4 & 7;
}

int foregroundOf(int colours) {
    return colours & 15;
}

// Whether the terminal shows the two cells alike: blanks only by background.
bool sameCell(const CellGrid& a, const CellGrid& b, std::size_t i) {
    if (blankCell(a, i) && blankCell(b, i)) {
        return backgroundOf(a.colours[i]) == backgroundOf(b.colours[i]);
    }
    return a.codes[i] == b.codes[i] && a.colours[i] == b.colours[i];
}

std::string csi(int number, char final) {
    return "\x1b[" + std::to_string(number) + final;
}

void keepShorter(std::string& best, std::string candidate) {
    // On a tie the earlier candidate stays.
    if (best.empty() || candidate.size() < best.size()) {
        best = std::move(candidate);
    }
}

}  // namespace

void CellDiffWriter::assume(int row, int column, int colours) {
    state_ = {row, column, foregroundOf(colours), backgroundOf(colours)};
}

void CellDiffWriter::write(const CellGrid& shown, const CellGrid& next, std::string& out) {
    for (int row = 1; row <= gridRows; ++row) {
        writeRow(shown, next, row, state_, out);
    }
    // A cursor shown in column 80 stands there with the wrap pending too.
    if (!(state_.row == next.cursorRow && next.cursorColumn == gridColumns &&
          state_.column == pendingWrap)) {
        // Needed even when no cell changed, as the cursor alone may have moved; moveTo appends
        // nothing if it is already there.
        moveTo(next, next.cursorRow, next.cursorColumn, state_, out);
    }
}

// The row's changed cells one after the other, or those before its blank
// end and EL for the rest, whichever is shorter.
void CellDiffWriter::writeRow(const CellGrid& shown, const CellGrid& next, int row, State& state,
                              std::string& out) const {
    bool changed[gridColumns + 1] = {};
    int lastChanged = 0;
    for (int column = 1; column <= gridColumns; ++column) {
        changed[column] = !sameCell(shown, next, at(row, column));
        if (changed[column]) {
            lastChanged = column;
        }
    }
    if (lastChanged == 0) {
        return;
    }
    // Both variants must start from the same state, so each works on its own copy.
    State plainState = state;
    std::string plain;
    writeCells(next, row, changed, 1, gridColumns, plainState, plain);

    // Where the blank end of the row in one background begins.
    const int endColours = next.colours[at(row, gridColumns)];
    // Stays 81 when the last cell is not blank, which rules out clearing.
    int blankFrom = gridColumns + 1;
    while (blankFrom > 1 && blankCell(next, at(row, blankFrom - 1)) &&
           backgroundOf(next.colours[at(row, blankFrom - 1)]) == backgroundOf(endColours)) {
        --blankFrom;
    }
    // Unchanged cells at the start of the blank end already look right: with blanks from 41 and
    // the first change at 50, clearing starts at 50.
    int clearFrom = blankFrom;
    while (clearFrom <= gridColumns && !changed[clearFrom]) {
        ++clearFrom;
    }
    if (terminal_.erasesInColour && clearFrom <= gridColumns &&
        blankCell(next, at(row, gridColumns))) {
        State clearState = state;
        std::string cleared;
        writeCells(next, row, changed, 1, clearFrom - 1, clearState, cleared);
        moveTo(next, row, clearFrom, clearState, cleared);
        // EL fills with the current background, so that must be set first; the foreground does not
        // matter for blanks.
        setColours(endColours, true, clearState, cleared);
        cleared += "\x1b[K";
        // EL leaves the cursor in place, so clearState still holds. For a run of changed blanks
        // its 3 bytes beat four spaces, but not three.
        if (cleared.size() < plain.size()) {
            out += cleared;
            state = clearState;
            return;
        }
    }
    out += plain;
    state = plainState;
}

void CellDiffWriter::writeCells(const CellGrid& next, int row, const bool* changed, int from,
                                int to, State& state, std::string& out) const {
    for (int column = from; column <= to; ++column) {
        if (!changed[column]) {
            continue;
        }
        const std::size_t i = at(row, column);
        moveTo(next, row, column, state, out);
        // The colours follow the move, so that moveTo can still rewrite cells in the colours set
        // before.
        setColours(next.colours[i], blankCell(next, i), state, out);
        out += next.codes[i] == 0 ? " " : glyphText_[next.codes[i]];
        // After column 80 the cursor waits at the edge instead of advancing, so the next move must
        // not count from it.
        state.column = column == gridColumns ? pendingWrap : column + 1;
    }
}

// Writing the cells from..to again moves the cursor over them just as well,
// if they need no colour change and take a byte each.
bool CellDiffWriter::rewritable(const CellGrid& next, int row, int from, int to,
                                const State& state) const {
    for (int column = from; column <= to; ++column) {
        const std::size_t i = at(row, column);
        const int colours = next.colours[i];
        // An unknown colour is -1 and matches no cell, so nothing is rewritten before the colours
        // are known.
        const bool coloursKept = blankCell(next, i)
                                     ? backgroundOf(colours) == state.background
                                     : colours == (state.foreground | state.background << 4);
        if (!coloursKept || std::strlen(glyphText_[next.codes[i]]) != 1 || next.codes[i] == 0) {
            return false;
        }
    }
    return true;
}

// Starts from the absolute move, which works from any state, and replaces it with shorter ones the
// state allows. From row 5, column 10 to column 12 the absolute move takes 7 bytes, the column
// move 5, the move right 4 and rewriting two plain cells 2.
void CellDiffWriter::moveTo(const CellGrid& next, int row, int column, State& state,
                            std::string& out) const {
    if (state.row == row && state.column == column) {
        return;
    }
    const bool known = state.row > 0 && state.column > 0;
    // With the wrap pending, only moves that do not depend on the current column are used.
    const bool relative = known && state.column != pendingWrap;
    std::string best = column == 1
                           ? (row == 1 ? std::string("\x1b[H") : csi(row, 'H'))
                           : "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    if (known && state.row == row) {
        if (column == 1) {
            keepShorter(best, "\r");
        }
        if (terminal_.movesAlongLines) {
            keepShorter(best, csi(column, 'G'));
        }
        if (relative && state.column < column) {
            keepShorter(best, column - state.column == 1 ? std::string("\x1b[C")
                                                         : csi(column - state.column, 'C'));
            // The cells passed over already show what `next` holds, being unchanged or written
            // earlier, so writing them again alters nothing.
            if (rewritable(next, row, state.column, column - 1, state)) {
                std::string cells;
                for (int c = state.column; c < column; ++c) {
                    cells += glyphText_[next.codes[at(row, c)]];
                }
                keepShorter(best, cells);
            }
        }
        if (relative && state.column > column && state.column - column <= maximumBackspaces) {
            keepShorter(best, std::string(static_cast<std::size_t>(state.column - column), '\b'));
        }
    } else if (relative && row == state.row + 1) {
        // A bare line feed must keep the column, so the tty must not turn it into a carriage
        // return and line feed.
        if (column == state.column) {
            keepShorter(best, "\n");
        } else if (column == 1) {
            keepShorter(best, "\r\n");
        } else if (terminal_.movesAlongLines) {
            keepShorter(best, "\n" + csi(column, 'G'));
        }
    } else if (relative && column == state.column && terminal_.movesAlongLines) {
        keepShorter(best, csi(row, 'd'));
    }
    out += best;
    state.row = row;
    state.column = column;
}

void CellDiffWriter::setColours(int colours, bool blank, State& state, std::string& out) const {
    const int foreground = foregroundOf(colours);
    const int background = backgroundOf(colours);
    // A blank leaves state.foreground as it was, so the next visible cell still sends its
    // foreground if that differs.
    const bool foregroundChanges = !blank && foreground != state.foreground;
    const bool backgroundChanges = background != state.background;
    if (!foregroundChanges && !backgroundChanges) {
        return;
    }
    std::string parameters;
    if (foregroundChanges) {
        parameters = "38;5;" + std::to_string(foregroundEntries[foreground]);
        state.foreground = foreground;
    }
    if (backgroundChanges) {
        // Joining both colours in one sequence saves two bytes over sending two.
        parameters += (parameters.empty() ? "48;5;" : ";48;5;") +
                      std::to_string(backgroundEntries[background]);
        state.background = background;
    }
    out += "\x1b[" + parameters + "m";
}

}  // namespace varno::bench
