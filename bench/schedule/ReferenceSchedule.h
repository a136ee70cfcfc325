#pragma once
// The yardstick of the in-memory run: a bare loop that computes the 360 rows of
// 100000 at 8.5 % for 30 years from 01/01/1995 with the program's arithmetic
// (long double intermediates, doubles kept) and writes each row with snprintf
// into a plain 80 x 25 character grid. No flag checks, no print items, no cells
// with colours: what the work costs at the least.
#include <array>
#include <string>

namespace varno::bench {

constexpr int referenceRows = 25;
constexpr int referenceColumns = 80;
// A year's rows stand on rows 7 to 18 of the grid (1-based), January first.
constexpr int referenceFirstRowLine = 7;

struct ReferenceGrid {
    std::array<std::array<char, referenceColumns>, referenceRows> chars;

    ReferenceGrid();
    // The 80 characters of a row, 1-based.
    std::string rowText(int row) const;
};

// Called with the grid once a December row is written: the whole year stands there.
using YearWritten = void (*)(const ReferenceGrid& grid, void* context);

// Computes and writes all 360 rows; `yearWritten` (when given) sees each year.
void referenceSchedule(ReferenceGrid& grid, YearWritten yearWritten = nullptr,
                       void* context = nullptr);

}  // namespace varno::bench
