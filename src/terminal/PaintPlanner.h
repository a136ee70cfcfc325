#pragma once
// What the display draws for each screen image, apart from how it is drawn:
// the notice while the terminal is smaller than 80 x 25, the whole screen
// after a size change (the terminal may have cut or moved what it showed),
// otherwise the cells that changed since the last image drawn.
#include <vector>

#include "platform/ScreenImage.h"

namespace varno {

enum class PaintKind {
    // The terminal is too small and the notice already stands.
    Nothing,
    // The terminal is too small: the cleared terminal and the notice.
    Notice,
    // The cleared terminal and every cell of the image.
    WholeScreen,
    // The cells listed, those that differ from the image drawn before.
    ChangedCells,
};

// A cell of the screen, 1-based.
struct CellPlace {
    int row = 1;
    int column = 1;
    friend bool operator==(const CellPlace&, const CellPlace&) = default;
};

struct Paint {
    PaintKind kind = PaintKind::Nothing;
    // The cells to draw for ChangedCells, row by row.
    std::vector<CellPlace> cells;
};

class PaintPlanner {
  public:
    // A terminal of this size whose contents are not known yet.
    PaintPlanner(int rows, int columns);

    // The terminal now has this size, and may have lost what it showed: the
    // next paint is the whole screen, or the notice. Any number of size
    // changes before the next paint make one.
    void resized(int rows, int columns);
    // What to draw to show this image; from then on the image is the one kept.
    Paint paint(const ScreenImage& image);

    // False while the terminal is too small.
    bool showsScreen() const { return fits_; }
    // The last image handed in, which a repaint shows.
    const ScreenImage& image() const { return image_; }

  private:
    bool fits_ = false;
    // Whether the terminal shows what the planner last asked for: the
    // notice, or `shown_`.
    bool known_ = false;
    ScreenImage image_;
    ScreenImage shown_;
};

}  // namespace varno
