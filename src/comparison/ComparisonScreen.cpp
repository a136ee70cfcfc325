/*
 * The comparison's entry point throws InternalError and returns no EntryPoint.
 */
#include "comparison/ComparisonScreen.h"

#include "console/Failures.h"

namespace varno {

EntryPoint comparisonScreen(Session&) {
    throw InternalError("comparisonScreen is not built yet");
}

}  // namespace varno
