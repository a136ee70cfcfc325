#pragma once
#include "shell/EntryPoint.h"
#include "shell/Session.h"

namespace varno {

// The early payoff comparison, entered from the menu with its key in session.menuKey.
EntryPoint comparisonScreen(Session& session);

}  // namespace varno
