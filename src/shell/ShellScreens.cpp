#include "shell/ShellScreens.h"

#include "console/Failures.h"

namespace varno {

EntryPoint coldStart(Session&) {
    throw InternalError("coldStart is not built yet");
}
EntryPoint menuStart(Session&) {
    throw InternalError("menuStart is not built yet");
}
EntryPoint mainMenu(Session&) {
    throw InternalError("mainMenu is not built yet");
}
EntryPoint runStart(Session&) {
    throw InternalError("runStart is not built yet");
}
EntryPoint quitProgram(Session&) {
    throw InternalError("quitProgram is not built yet");
}

}  // namespace varno
