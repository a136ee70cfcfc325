#include "amortization/ReportScreens.h"

#include "console/Failures.h"

namespace varno {

EntryPoint reportStart(Session&) {
    throw InternalError("reportStart is not built yet");
}
EntryPoint printerFailureRecovery(Session&) {
    throw InternalError("printerFailureRecovery is not built yet");
}

}  // namespace varno
