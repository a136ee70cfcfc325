// The grid fits the report within the margins, as large as it can be.
#include "pdf/PageGrid.h"

#include <gtest/gtest.h>

namespace varno::pdf {
namespace {

// About DejaVu Sans Mono's measures.
constexpr FontMeasures font = {0.602, 0.928, 1.164};
// Slack in points for edges that come from several multiplications and additions, where rounding
// can land a hair past the margin.
constexpr double tolerance = 1e-9;

struct GridCase {
    const char* what;
    PaperSize paper;
    std::size_t columns;
    std::size_t lines;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in place of its raw
// bytes.
void PrintTo(const GridCase& c, std::ostream* out) {
    *out << c.what;
}

class PageGridCases : public ::testing::TestWithParam<GridCase> {};

TEST_P(PageGridCases, FitsWithinTheMarginsAtTheLargestSize) {
    const PaperDimensions paper = paperDimensions(GetParam().paper);
    const PageGrid grid = pageGrid(paper, font, GetParam().columns, GetParam().lines);
    const double right = grid.left + static_cast<double>(GetParam().columns) * grid.cellWidth;
    // A baseline lies one ascent below the top of its line, so taking the ascent off the first
    // baseline gives the upper edge of the text block.
    const double top = grid.firstBaseline - font.ascent * grid.fontSize;
    // With 0 lines the bottom equals the top, and the height can then set no limit to the size.
    const double bottom = top + static_cast<double>(GetParam().lines) * grid.lineHeight;
    EXPECT_DOUBLE_EQ(grid.left, pageMargin);
    EXPECT_NEAR(top, pageMargin, tolerance);
    EXPECT_LE(right, paper.width - pageMargin + tolerance);
    EXPECT_LE(bottom, paper.height - pageMargin + tolerance);
    EXPECT_LE(grid.fontSize, largestFontSize);
    // No larger size would fit: the size is the largest, or one side is full.
    const bool widthFull = std::abs(right - (paper.width - pageMargin)) < tolerance;
    // With these measures 80 columns need 80 * 0.602 = 48.16 font sizes in width and 55 lines need
    // 55 * 1.164 = 64.02 in height. The side that runs out first must touch its margin, unless the
    // largest size was reached before.
    const bool heightFull = std::abs(bottom - (paper.height - pageMargin)) < tolerance;
    EXPECT_TRUE(grid.fontSize == largestFontSize || widthFull || heightFull)
        << "size " << grid.fontSize << " leaves room on both sides";
    EXPECT_DOUBLE_EQ(grid.cellWidth, font.advance * grid.fontSize);
    EXPECT_DOUBLE_EQ(grid.lineHeight, font.height * grid.fontSize);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, PageGridCases,
    ::testing::Values(GridCase{"A4, 80 columns, 55 lines", PaperSize::A4, 80, 55},
                      GridCase{"Letter, 80 columns, 55 lines", PaperSize::Letter, 80, 55},
                      GridCase{"Letter, 80 columns, 66 lines", PaperSize::Letter, 80, 66},
                      GridCase{"A4, 132 columns", PaperSize::A4, 132, 55},
                      GridCase{"A4, 200 lines", PaperSize::A4, 80, 200},
                      GridCase{"Letter, a short page", PaperSize::Letter, 80, 3},
                      GridCase{"no lines at all", PaperSize::A4, 80, 0}));

}  // namespace
}  // namespace varno::pdf
