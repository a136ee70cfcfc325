/*
 * Replays a program's output on the terminal model, keeps the screen at chosen byte offsets and
 * compares screens cell by cell. One search for the first differing cell serves both the yes-or-no
 * comparison and the message, so the two agree on what counts as different. That search counts
 * rows and columns from 1, as the clock's position does, while the screens are indexed from 0.
 */
#include "ShownScreens.h"

#include <algorithm>

#include "FloorFrames.h"

namespace varno::bench {

namespace {

constexpr int timeLength = 8;   // hh:mm:ss
constexpr int dateLength = 10;  // mm-dd-yyyy

bool isDigit(const std::string& glyph) {
    return glyph.size() == 1 && glyph[0] >= '0' && glyph[0] <= '9';
}

bool inClock(int row, int column) {
    return row == clockRow &&
           ((column >= clockTimeColumn && column < clockTimeColumn + timeLength) ||
            (column >= clockDateColumn && column < clockDateColumn + dateLength));
}

// A blank shows no foreground unless it is reversed or underlined, so plain blanks need only the
// same background. In the clock's cells a 3 matches a 7, but a digit does not match a colon, and
// colours and attributes must still agree.
bool sameCell(const ShownCell& a, const ShownCell& b, int row, int column) {
    using testing::attribute::reverse;
    using testing::attribute::underline;
    const bool blanks = a.glyph == " " && b.glyph == " " &&
                        (a.attributes & (reverse | underline)) == 0 &&
                        (b.attributes & (reverse | underline)) == 0;
    if (blanks) {
        return a.background == b.background;
    }
    const bool clockDigits = inClock(row, column) && isDigit(a.glyph) && isDigit(b.glyph);
    return (a.glyph == b.glyph || clockDigits) && a.foreground == b.foreground &&
           a.background == b.background && a.attributes == b.attributes;
}

// The first cell where they differ, row and column (1-based, 0 if none).
std::pair<int, int> differentCell(const ShownScreen& a, const ShownScreen& b) {
    // Only the area both screens have is searched, so sizes must be compared separately, as
    // lookTheSame does.
    for (int row = 1; row <= std::min(a.rows(), b.rows()); ++row) {
        for (int column = 1; column <= std::min(a.columns(), b.columns()); ++column) {
            if (!sameCell(a.at(row - 1, column - 1), b.at(row - 1, column - 1), row, column)) {
                return {row, column};
            }
        }
    }
    return {0, 0};
}

}  // namespace

std::vector<ShownScreen> screensAt(std::string_view output, std::vector<std::size_t> ends,
                                   std::vector<std::string>& problems) {
    // Rising offsets without repeats let the model be fed each byte once: 50, 20, 50 becomes 20,
    // 50.
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    testing::TerminalModel model(gridRows, gridColumns);
    std::vector<ShownScreen> screens;
    std::size_t fed = 0;
    for (const std::size_t end : ends) {
        // An offset past the end of the output stops at its last byte.
        const std::size_t to = std::min(end, output.size());
        model.feed(output.substr(fed, to - fed));
        fed = to;
        // Compared with the screen kept last only, so a screen that returns after another is kept
        // again. A change in the clock's digits alone adds none.
        if (screens.empty() || !lookTheSame(screens.back(), model.screen())) {
            screens.push_back(model.screen());
        }
    }
    problems.insert(problems.end(), model.problems().begin(), model.problems().end());
    return screens;
}

bool lookTheSame(const ShownScreen& a, const ShownScreen& b) {
    return a.rows() == b.rows() && a.columns() == b.columns() && differentCell(a, b).first == 0 &&
           a.cursorRow == b.cursorRow && a.cursorColumn == b.cursorColumn;
}

std::string firstDifference(const ShownScreen& a, const ShownScreen& b) {
    const auto [row, column] = differentCell(a, b);
    // With no differing cell the cursor is what remains to report, so this is meant for screens
    // that lookTheSame has told apart.
    if (row == 0) {
        return "the cursor: " + std::to_string(a.cursorRow + 1) + "," +
               std::to_string(a.cursorColumn + 1) + " against " + std::to_string(b.cursorRow + 1) +
               "," + std::to_string(b.cursorColumn + 1);
    }
    return "row " + std::to_string(row) + " column " + std::to_string(column) + ":\n  \"" +
           a.rowText(row - 1) + "\" " + describe(a.at(row - 1, column - 1)) + "\n  \"" +
           b.rowText(row - 1) + "\" " + describe(b.at(row - 1, column - 1));
}

}  // namespace varno::bench
