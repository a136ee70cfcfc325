#pragma once
// The frames of a whole 30-year run as the program shows them on an 80 x 25
// terminal, taken from the program's own screens on the in-memory platform:
// what the floor writes, and what its self-check compares with.
#include <array>
#include <cstddef>
#include <cstdint>

namespace varno::bench {

constexpr int gridRows = 25;
constexpr int gridColumns = 80;
constexpr int gridCells = gridRows * gridColumns;

// The menu's clock, which shows the time the program runs at.
constexpr int clockRow = 23;
constexpr int clockTimeColumn = 4;
constexpr int clockDateColumn = 68;

// What the terminal is to show: a code page 437 character and its text-mode
// colours (foreground 0-15 in the low half, background 0-7 in the high half)
// for each cell, and where the cursor stands (1-based).
struct CellGrid {
    std::array<std::uint8_t, gridCells> codes{};
    std::array<std::uint8_t, gridCells> colours{};
    int cursorRow = 1;
    int cursorColumn = 1;
};

// One frame of the run and what the program does around it.
struct FloorStep {
    // gridCells codes and gridCells colour bytes.
    const char* codes;
    const char* colours;
    int cursorRow;
    int cursorColumn;
    // The keys the program takes before it shows the frame.
    int keysBefore;
    // How long the frame stands before the program goes on without a key;
    // 0: until keys come.
    int pauseMilliseconds;
    // Whether it shows the clock (the menu): the time and date are the real
    // ones, redrawn while it waits.
    bool showsClock;
};

// The frames in order, the keys taken after the last one (before the
// program ends), the UTF-8 text of each code page 437 character, and the
// entries of a 256-colour palette each text-mode foreground and background
// shows as.
extern const FloorStep floorSteps[];
extern const std::size_t floorStepCount;
extern const int keysAfterLastStep;
extern const char* const glyphText[256];
extern const int foregroundEntries[16];
extern const int backgroundEntries[8];

inline CellGrid gridOf(const FloorStep& step) {
    CellGrid grid;
    for (int i = 0; i < gridCells; ++i) {
        grid.codes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(step.codes[i]);
        grid.colours[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(step.colours[i]);
    }
    grid.cursorRow = step.cursorRow;
    grid.cursorColumn = step.cursorColumn;
    return grid;
}

}  // namespace varno::bench
