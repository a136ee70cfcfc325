#pragma once
#include <array>
#include <cstdint>

namespace varno {

constexpr int screenRows = 25;
constexpr int screenColumns = 80;

// One character cell: a code page 437 character and its colour pair.
struct Cell {
    std::uint8_t code = ' ';
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// What the terminal shows: the 25 x 80 cells and where the visible cursor stands
// (1-based; the pending-wrap position is shown in column 80).
struct ScreenImage {
    std::array<std::array<Cell, screenColumns>, screenRows> cells{};
    int cursorRow = 1;
    int cursorColumn = 1;

    Cell& at(int row, int column) { return cells[row - 1][column - 1]; }
    const Cell& at(int row, int column) const { return cells[row - 1][column - 1]; }
};

}  // namespace varno
