#pragma once
#include "shell/EntryPoint.h"
#include "shell/Session.h"

namespace varno {

EntryPoint termsStart(Session& session);
EntryPoint termsResume(Session& session);
EntryPoint dateEntry(Session& session);

}  // namespace varno
