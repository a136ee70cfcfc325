/*
 * Derives one font size from the paper, the font and the extent of the text, then scales the cell
 * positions from it.
 */
#include "pdf/PageGrid.h"

#include <algorithm>

namespace varno::pdf {

PageGrid pageGrid(PaperDimensions paper, const FontMeasures& font, std::size_t columns,
                  std::size_t lines) {
    const double usableWidth = paper.width - 2 * pageMargin;
    const double usableHeight = paper.height - 2 * pageMargin;
    // On Letter, 540 usable points and 80 columns of advance 0.6 allow 540 / 48 = 11.25 points.
    const double widestFit =
        usableWidth / (static_cast<double>(std::max<std::size_t>(columns, 1)) * font.advance);
    const double tallestFit =
        usableHeight / (static_cast<double>(std::max<std::size_t>(lines, 1)) * font.height);
    const double size = std::min({largestFontSize, widestFit, tallestFit});
    return PageGrid{size, size * font.advance, size * font.height, pageMargin,
                    pageMargin + size * font.ascent};
}

}  // namespace varno::pdf
