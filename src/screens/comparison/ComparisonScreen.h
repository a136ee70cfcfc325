#pragma once
#include <string>

#include "console/Console.h"
#include "screens/EntryPoint.h"
#include "screens/comparison/ComparisonWorksheet.h"

namespace varno {

// The early payoff comparison, entered from the menu with the key that chose it.
EntryPoint comparisonScreen(Console& console, ComparisonWorksheet& worksheet,
                            const std::string& menuKey);

}  // namespace varno
