// The floor's bytes, replayed on the terminal model, show each of the
// program's frames cell for cell, in their colours, with the cursor where
// the program has it: what the floor measurement's timing rests on. No
// pacing: the frames follow each other at once.
#include <cstdio>
#include <string>

#include "FloorFrames.h"
#include "FloorPainter.h"
#include "ShownScreens.h"
#include "support/TerminalModel.h"

namespace {

using namespace varno::bench;

// The frame as a terminal that showed it right would.
ShownScreen expectedScreen(const CellGrid& grid) {
    using varno::testing::ShownColour;
    ShownScreen screen;
    screen.cells.assign(gridRows, std::vector<ShownCell>(gridColumns));
    for (int i = 0; i < gridCells; ++i) {
        ShownCell& cell = screen.cells[static_cast<std::size_t>(i / gridColumns)]
                                      [static_cast<std::size_t>(i % gridColumns)];
        const std::uint8_t code = grid.codes[static_cast<std::size_t>(i)];
        const std::uint8_t colours = grid.colours[static_cast<std::size_t>(i)];
        cell.glyph = glyphText[code];
        cell.foreground = ShownColour::palette(foregroundEntries[colours & 15]);
        cell.background = ShownColour::palette(backgroundEntries[colours >> 4 & 7]);
    }
    screen.cursorRow = grid.cursorRow - 1;
    screen.cursorColumn = grid.cursorColumn - 1;
    return screen;
}

}  // namespace

int main() {
    FloorPainter painter;
    varno::testing::TerminalModel terminal(gridRows, gridColumns);
    long bytes = 0;
    int writes = 0;
    int failures = 0;
    for (std::size_t i = 0; i < floorStepCount; ++i) {
        const CellGrid grid = gridOf(floorSteps[i]);
        std::string frame;
        if (i == 0) {
            painter.start(frame);
        }
        painter.paint(grid, frame);
        terminal.feed(frame);
        bytes += static_cast<long>(frame.size());
        writes += frame.empty() ? 0 : 1;
        const ShownScreen expected = expectedScreen(grid);
        if (!lookTheSame(terminal.screen(), expected)) {
            std::printf("frame %zu differs: %s\n", i + 1,
                        firstDifference(terminal.screen(), expected).c_str());
            ++failures;
        }
    }
    std::string end;
    FloorPainter::finish(end);
    terminal.feed(end);
    for (const std::string& problem : terminal.problems()) {
        std::printf("the terminal model does not know %s\n", problem.c_str());
        ++failures;
    }
    // The menu, a year screen for each of the 30 years and the selection at least.
    constexpr std::size_t fewestFrames = 32;
    if (floorStepCount < fewestFrames) {
        std::printf("only %zu frames recorded\n", floorStepCount);
        ++failures;
    }
    std::printf("%zu frames, %d writes, %ld bytes: %s\n", floorStepCount, writes, bytes,
                failures == 0 ? "each shows the program's frame" : "FAILED");
    return failures == 0 ? 0 : 1;
}
