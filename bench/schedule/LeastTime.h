#pragma once
#include <algorithm>
#include <vector>

namespace varno::bench {

// The least of a benchmark's repeated times, kept beside the median as "min":
// the repetition that other work on the machine disturbed least.
inline double leastTime(const std::vector<double>& times) {
    return times.empty() ? 0 : *std::min_element(times.begin(), times.end());
}

}  // namespace varno::bench
