// What the display draws as screen images and size changes of the terminal
// come in any order: never a cell of the image while the terminal is too
// small, the whole image afresh once it is large enough again, and between
// size changes only the cells that changed.
#include "terminal/PaintPlanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varno {
namespace {

// An image with a text on a row, from column 1.
ScreenImage imageWith(int row, const std::string& text) {
    ScreenImage image;
    for (std::size_t i = 0; i < text.size(); ++i) {
        image.at(row, static_cast<int>(i) + 1).code = static_cast<std::uint8_t>(text[i]);
    }
    return image;
}

std::vector<CellPlace> cellsOf(int row, int firstColumn, int lastColumn) {
    std::vector<CellPlace> cells;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        cells.push_back({row, column});
    }
    return cells;
}

class PaintPlannerTest : public ::testing::Test {
  protected:
    PaintPlanner planner{screenRows, screenColumns};
    const ScreenImage first = imageWith(7, " 2005          6             126");
    // The same row a year of interest later: only some digits differ.
    const ScreenImage second = imageWith(7, " 2006          6             138");
};

TEST_F(PaintPlannerTest, FirstImageIsDrawnWholeThenOnlyWhatChanged) {
    EXPECT_EQ(planner.paint(first).kind, PaintKind::WholeScreen);
    const Paint next = planner.paint(second);
    EXPECT_EQ(next.kind, PaintKind::ChangedCells);
    std::vector<CellPlace> expected = {{7, 5}};
    const std::vector<CellPlace> number = cellsOf(7, 31, 32);
    expected.insert(expected.end(), number.begin(), number.end());
    EXPECT_EQ(next.cells, expected);
    EXPECT_TRUE(planner.paint(second).cells.empty());
}

// Each terminal smaller than 80 x 25 in either direction shows the notice,
// once, and no cell of the images handed in meanwhile.
class TooSmall : public PaintPlannerTest,
                 public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(TooSmall, ShowsTheNoticeAndNoCellUntilLargeEnoughThenEverythingAfresh) {
    const auto [rows, columns] = GetParam();
    planner.paint(first);
    planner.resized(rows, columns);
    EXPECT_FALSE(planner.showsScreen());
    EXPECT_EQ(planner.paint(first).kind, PaintKind::Notice);
    EXPECT_EQ(planner.paint(second).kind, PaintKind::Nothing);
    EXPECT_EQ(planner.paint(first).kind, PaintKind::Nothing);

    planner.resized(screenRows, screenColumns);
    EXPECT_TRUE(planner.showsScreen());
    // Not the difference from what stood before the terminal shrank: the
    // terminal may have cut or moved that.
    EXPECT_EQ(planner.paint(second).kind, PaintKind::WholeScreen);
    EXPECT_TRUE(planner.image().cells == second.cells);
    EXPECT_TRUE(planner.paint(second).cells.empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, TooSmall,
                         ::testing::Values(std::pair{12, 40}, std::pair{20, 60}, std::pair{5, 10},
                                           std::pair{25, 79}, std::pair{24, 80}));

TEST_F(PaintPlannerTest, SizeChangesBetweenTwoImagesMakeOneWholeRepaint) {
    planner.paint(first);
    for (const auto& [rows, columns] :
         {std::pair{12, 40}, std::pair{20, 60}, std::pair{5, 10}, std::pair{25, 80}}) {
        planner.resized(rows, columns);
    }
    EXPECT_EQ(planner.paint(first).kind, PaintKind::WholeScreen);
    EXPECT_EQ(planner.paint(second).kind, PaintKind::ChangedCells);
}

TEST_F(PaintPlannerTest, SizeChangeThatKeepsTheTerminalLargeEnoughRepaintsEverything) {
    planner.paint(first);
    planner.resized(40, 100);
    EXPECT_TRUE(planner.showsScreen());
    EXPECT_EQ(planner.paint(first).kind, PaintKind::WholeScreen);
    // The same size again: what the terminal shows may still be lost.
    planner.resized(40, 100);
    EXPECT_EQ(planner.paint(first).kind, PaintKind::WholeScreen);
}

TEST_F(PaintPlannerTest, TerminalTooSmallFromTheStartShowsTheNoticeFirst) {
    PaintPlanner small(20, 70);
    EXPECT_EQ(small.paint(first).kind, PaintKind::Notice);
    small.resized(25, 80);
    EXPECT_EQ(small.paint(first).kind, PaintKind::WholeScreen);
}

// A shrink while the terminal is already too small shows the notice again at
// its new size.
TEST_F(PaintPlannerTest, EveryShrinkWhileTooSmallDrawsTheNoticeAgain) {
    planner.resized(20, 60);
    EXPECT_EQ(planner.paint(first).kind, PaintKind::Notice);
    planner.resized(5, 10);
    EXPECT_EQ(planner.paint(first).kind, PaintKind::Notice);
    EXPECT_EQ(planner.paint(first).kind, PaintKind::Nothing);
}

}  // namespace
}  // namespace varno
