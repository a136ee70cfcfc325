/*
 * Both schedule entry points throw InternalError naming themselves, so neither returns an
 * EntryPoint to its caller.
 */
#include "amortization/ScheduleScreens.h"

#include "console/Failures.h"

namespace varno {

EntryPoint scheduleStart(Session&) {
    throw InternalError("scheduleStart is not built yet");
}
EntryPoint endSelection(Session&) {
    throw InternalError("endSelection is not built yet");
}

}  // namespace varno
