/*
 * Throws InternalError from parseNumber without looking at the text given.
 */
#include "console/NumberParsing.h"

#include "console/Failures.h"

namespace varno {

double parseNumber(std::string_view) {
    throw InternalError("parseNumber is not built yet");
}

}  // namespace varno
