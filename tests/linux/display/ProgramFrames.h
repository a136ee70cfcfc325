#pragma once
// The screens the program shows on its way through a short loan, frame by
// frame as it presents them: the menu, the date screen with its warning line,
// the loan terms, the summary and two years of the schedule.
#include <vector>

#include "platform/ScreenImage.h"

namespace varno {

// Every image presented, in order; run once and kept.
const std::vector<ScreenImage>& programFrames();

// The first frame (index) whose row (1-25) holds `text`, or -1.
int firstFrameShowing(int row, const char* text);

}  // namespace varno
