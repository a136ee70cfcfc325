#include "terminal/PaintPlanner.h"

namespace varno {

PaintPlanner::PaintPlanner(int rows, int columns) {
    resized(rows, columns);
}

void PaintPlanner::resized(int rows, int columns) {
    fits_ = rows >= screenRows && columns >= screenColumns;
    known_ = false;
}

Paint PaintPlanner::paint(const ScreenImage& image) {
    image_ = image;
    if (!fits_) {
        // No cell of the image while the terminal is too small.
        const PaintKind kind = known_ ? PaintKind::Nothing : PaintKind::Notice;
        known_ = true;
        return {kind, {}};
    }
    if (!known_) {
        // Never a difference against what the terminal may no longer show.
        known_ = true;
        shown_ = image;
        return {PaintKind::WholeScreen, {}};
    }
    Paint changes{PaintKind::ChangedCells, {}};
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            if (!(image.at(row, column) == shown_.at(row, column))) {
                changes.cells.push_back({row, column});
            }
        }
    }
    shown_ = image;
    return changes;
}

}  // namespace varno
