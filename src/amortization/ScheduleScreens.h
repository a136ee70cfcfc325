#pragma once
#include "shell/EntryPoint.h"
#include "shell/Session.h"

namespace varno {

// The months prompt and the row loop, up to the end of the schedule.
EntryPoint scheduleStart(Session& session);
// Continue, new values or quit.
EntryPoint endSelection(Session& session);

}  // namespace varno
