/*
 * Declares steps that share one signature: the Session comes by reference, the result is an
 * EntryPoint.
 */
#pragma once
#include "shell/EntryPoint.h"
#include "shell/Session.h"

namespace varno {

EntryPoint paymentStep(Session& session);
EntryPoint summaryScreen(Session& session);
EntryPoint summaryBody(Session& session);
EntryPoint payoffTooLarge(Session& session);
EntryPoint payoffAdvice(Session& session);

}  // namespace varno
