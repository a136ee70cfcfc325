#pragma once
#include "shell/EntryPoint.h"
#include "shell/Session.h"

namespace varno {

// The printed heading when printing, the printer prompt, the opening lines of
// the printed schedule, then the schedule.
EntryPoint reportStart(Session& session);
// After any run-time failure: the printer message, a pause, the loan terms.
EntryPoint printerFailureRecovery(Session& session);

}  // namespace varno
