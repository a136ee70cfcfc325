#pragma once
#include <string>

#include "comparison/ComparisonWorksheet.h"
#include "console/Console.h"
#include "shell/EntryPoint.h"

namespace varno {

// The early payoff comparison, entered from the menu with the key that chose it.
EntryPoint comparisonScreen(Console& console, ComparisonWorksheet& worksheet,
                            const std::string& menuKey);

}  // namespace varno
