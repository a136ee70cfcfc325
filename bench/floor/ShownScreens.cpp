/*
 * Replays terminal output on one TerminalModel and keeps the screen as it stood at chosen byte
 * offsets, then compares such screens cell by cell. What counts as equal is decided for a single
 * cell, and both the yes-or-no comparison and the message about a difference use that same rule,
 * so they cannot disagree. Rows and columns count from 1 and become array indices only at the
 * access.
 */
#include "ShownScreens.h"

#include <algorithm>

#include "FloorFrames.h"

namespace varno::bench {

namespace {

constexpr int timeLength = 8;   // hh:mm:ss
constexpr int dateLength = 10;  // mm-dd-yyyy

bool isDigit(char32_t glyph) {
    return glyph >= U'0' && glyph <= U'9';
}

bool inClock(int row, int column) {
    return row == clockRow &&
           ((column >= clockTimeColumn && column < clockTimeColumn + timeLength) ||
            (column >= clockDateColumn && column < clockDateColumn + dateLength));
}

// The row and column are needed because clock digits are compared more loosely than other cells.
bool sameCell(const ShownCell& a, const ShownCell& b, int row, int column) {
    const bool blanks = a.glyph == U' ' && b.glyph == U' ' &&
                        (a.attributes & (attribute::reverse | attribute::underline)) == 0 &&
                        (b.attributes & (attribute::reverse | attribute::underline)) == 0;
    // The foreground of a plain blank cannot be seen, so it is left out. Reverse or underline
    // would make it visible, and such blanks go through the full comparison below.
    if (blanks) {
        return a.background == b.background;
    }
    // In the clock a 3 equals a 7, but a digit against a colon or a blank still differs, and
    // colours and attributes must match even there.
    const bool clockDigits = inClock(row, column) && isDigit(a.glyph) && isDigit(b.glyph);
    return (a.glyph == b.glyph || clockDigits) && a.foreground == b.foreground &&
           a.background == b.background && a.attributes == b.attributes;
}

// The first cell where they differ, row and column (0 if none).
std::pair<int, int> differentCell(const ShownScreen& a, const ShownScreen& b) {
    for (int row = 1; row <= ShownScreen::rows; ++row) {
        for (int column = 1; column <= ShownScreen::columns; ++column) {
            const auto r = static_cast<std::size_t>(row - 1);
            const auto c = static_cast<std::size_t>(column - 1);
            if (!sameCell(a.cells[r][c], b.cells[r][c], row, column)) {
                return {row, column};
            }
        }
    }
    // Real positions start at 1, so row 0 can stand for no difference.
    return {0, 0};
}

std::string cellText(const ShownCell& cell) {
    return "colours " + std::to_string(cell.foreground) + "/" + std::to_string(cell.background) +
           " attributes " + std::to_string(cell.attributes);
}

}  // namespace

// The model carries on from one end to the next, so an end may fall inside an escape sequence.
// With 100 bytes of output and ends 120 and 50, bytes 0 to 49 are fed first and 50 to 99 next.
// Bytes after the last end are not replayed.
std::vector<ShownScreen> screensAt(std::string_view output, std::vector<std::size_t> ends,
                                   std::vector<std::string>& problems) {
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    TerminalModel model;
    std::vector<ShownScreen> screens;
    std::size_t fed = 0;
    for (const std::size_t end : ends) {
        const std::size_t to = std::min(end, output.size());
        model.feed(output.substr(fed, to - fed));
        fed = to;
        // Only neighbours are compared: a screen that returns after a different one is kept again.
        if (screens.empty() || !lookTheSame(screens.back(), model.screen())) {
            screens.push_back(model.screen());
        }
    }
    problems.insert(problems.end(), model.problems().begin(), model.problems().end());
    return screens;
}

bool lookTheSame(const ShownScreen& a, const ShownScreen& b) {
    return differentCell(a, b).first == 0 && a.cursorRow == b.cursorRow &&
           a.cursorColumn == b.cursorColumn;
}

// Meant for screens that do not look the same: without a differing cell it reports the cursor
// positions, even if they are equal.
std::string firstDifference(const ShownScreen& a, const ShownScreen& b) {
    const auto [row, column] = differentCell(a, b);
    if (row == 0) {
        return "the cursor: " + std::to_string(a.cursorRow) + "," + std::to_string(a.cursorColumn) +
               " against " + std::to_string(b.cursorRow) + "," + std::to_string(b.cursorColumn);
    }
    const auto r = static_cast<std::size_t>(row - 1);
    const auto c = static_cast<std::size_t>(column - 1);
    return "row " + std::to_string(row) + " column " + std::to_string(column) + ":\n  \"" +
           a.rowText(row) + "\" " + cellText(a.cells[r][c]) + "\n  \"" + b.rowText(row) + "\" " +
           cellText(b.cells[r][c]);
}

}  // namespace varno::bench
