/*
 * Five screen steps with one shape: each takes a Session it leaves untouched and throws
 * InternalError carrying its own name. No EntryPoint is returned, so none leads to another.
 */
#include "amortization/SummaryScreens.h"

#include "console/Failures.h"

namespace varno {

EntryPoint paymentStep(Session&) {
    throw InternalError("paymentStep is not built yet");
}
EntryPoint summaryScreen(Session&) {
    throw InternalError("summaryScreen is not built yet");
}
EntryPoint summaryBody(Session&) {
    throw InternalError("summaryBody is not built yet");
}
EntryPoint payoffTooLarge(Session&) {
    throw InternalError("payoffTooLarge is not built yet");
}
EntryPoint payoffAdvice(Session&) {
    throw InternalError("payoffAdvice is not built yet");
}

}  // namespace varno
