/*
 * Both renderings throw InternalError before making any text, so a caller gets no string back.
 */
#include "console/NumberRendering.h"

#include "console/Failures.h"

namespace varno {

std::string plainRendering(double) {
    throw InternalError("plainRendering is not built yet");
}
std::string maskRendering(double, std::string_view) {
    throw InternalError("maskRendering is not built yet");
}

}  // namespace varno
