#pragma once
// Where a page's character cells lie on the paper: one font size for every
// page of a report, the cells of a line side by side, its lines one under
// the other, within the same margin on every side.
#include <cstddef>

#include "pdf/PaperSize.h"

namespace varno::pdf {

// The margin on each side of the paper, in points (half an inch).
inline constexpr double pageMargin = 36;
// A report is printed no larger than this: 12 points of a monospaced font
// give about 10 characters an inch, as on a line printer.
inline constexpr double largestFontSize = 12;
// Every report is laid out at least this wide, as on the printer's paper.
inline constexpr std::size_t printerColumns = 80;

// The font's measures at a size of one point.
struct FontMeasures {
    double advance;  // a character's width
    double ascent;   // from the top of a line to its baseline
    double height;   // from one line to the next
};

struct PageGrid {
    double fontSize;
    double cellWidth;
    double lineHeight;
    double left;           // x of column 0
    double firstBaseline;  // y of line 0's baseline, from the top of the paper
};

// The grid that fits `columns` cells a line and `lines` lines a page within
// the margins of the paper, at the largest font size up to largestFontSize.
PageGrid pageGrid(PaperDimensions paper, const FontMeasures& font, std::size_t columns,
                  std::size_t lines);

}  // namespace varno::pdf
