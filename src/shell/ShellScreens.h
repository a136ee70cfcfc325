#pragma once
#include "shell/EntryPoint.h"
#include "shell/Session.h"

namespace varno {

// Colours and the lock keys, then the menu.
EntryPoint coldStart(Session& session);
// The report date emptied, then the menu.
EntryPoint menuStart(Session& session);
// The menu with its live clock; dispatches on the key.
EntryPoint mainMenu(Session& session);
// A new amortization run from the loan terms.
EntryPoint runStart(Session& session);
// Clears the screen, the lock keys off, the end.
EntryPoint quitProgram(Session& session);

}  // namespace varno
