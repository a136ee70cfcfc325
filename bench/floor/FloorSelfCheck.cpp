// The floor's bytes, replayed on the terminal model, show each of the
// program's frames cell for cell, in their colours, with the cursor where
// the program has it: what the floor measurement's timing rests on. No
// pacing: the frames follow each other at once.
#include <cstdio>
#include <string>

#include "FloorFrames.h"
#include "FloorPainter.h"
#include "ShownScreens.h"
#include "TerminalModel.h"

namespace {

using namespace varno::bench;

char32_t decodeUtf8(const char* text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (bytes[0] < 0x80) {
        return bytes[0];
    }
    const int length = bytes[0] >= 0xF0 ? 4 : bytes[0] >= 0xE0 ? 3 : 2;
    char32_t glyph = bytes[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        glyph = glyph << 6 | (bytes[i] & 0x3F);
    }
    return glyph;
}

// The frame as a terminal that showed it right would.
ShownScreen expectedScreen(const CellGrid& grid) {
    ShownScreen screen;
    for (int i = 0; i < gridCells; ++i) {
        ShownCell& cell = screen.cells[static_cast<std::size_t>(i / gridColumns)]
                                      [static_cast<std::size_t>(i % gridColumns)];
        const std::uint8_t code = grid.codes[static_cast<std::size_t>(i)];
        const std::uint8_t colours = grid.colours[static_cast<std::size_t>(i)];
        cell.glyph = decodeUtf8(glyphText[code]);
        cell.foreground = static_cast<short>(colours & 15);
        cell.background = static_cast<short>(colours >> 4 & 7);
    }
    screen.cursorRow = grid.cursorRow;
    screen.cursorColumn = grid.cursorColumn;
    return screen;
}

}  // namespace

int main() {
    FloorPainter painter;
    TerminalModel terminal;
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
