/*
 * Each of these entry points throws InternalError with its own name, before touching the Session
 * or choosing an EntryPoint.
 */
#include "amortization/TermsScreens.h"

#include "console/Failures.h"

namespace varno {

EntryPoint termsStart(Session&) {
    throw InternalError("termsStart is not built yet");
}
EntryPoint termsResume(Session&) {
    throw InternalError("termsResume is not built yet");
}
EntryPoint dateEntry(Session&) {
    throw InternalError("dateEntry is not built yet");
}

}  // namespace varno
