#pragma once
// The scripted 30-year amortization run that the schedule benchmarks time:
// 100000 at 8.5 % for 30 years from 01/01/1995, every month, on the virtual
// platform (scripted keys, a clock whose pauses cost nothing, every screen
// written to the grid and handed to the in-memory terminal).
#include <string>
#include <vector>

#include "platform/ScreenImage.h"

namespace varno::bench {

// How a run goes: on the screen only, or on the printer as well.
enum class RunForm { ScreenOnly, Printed };

// One run, stopped where the selection waits for its answer. Returns the
// screen's bottom row, so that the caller can see the run got there. When
// `yearScreens` is given, it gets each screen shown while a year's totals stand.
std::string thirtyYearRun(RunForm form, std::vector<ScreenImage>* yearScreens = nullptr);

// Ends the program with a message unless the row is the selection prompt.
void requireSelection(const std::string& row);

// The characters of one row of a screen image, 1-based.
std::string rowText(const ScreenImage& image, int row);

}  // namespace varno::bench
