/*
 * Each function here throws InternalError with its own name in the message; arguments are not read
 * and no value comes back.
 */
#include "amortization/LoanArithmetic.h"

#include "console/Failures.h"

namespace varno {

LoanPayment monthlyPaymentFor(double, double, double) {
    throw InternalError("monthlyPaymentFor is not built yet");
}
double roundToCents(double) {
    throw InternalError("roundToCents is not built yet");
}
// When scheduleRow calls this, the exception leaves it at step 10 or 12, with the worksheet fields
// changed so far kept.
double roundScheduleCents(double) {
    throw InternalError("roundScheduleCents is not built yet");
}
double comparisonCentBias(double) {
    throw InternalError("comparisonCentBias is not built yet");
}
long double floorExtended(long double) {
    throw InternalError("floorExtended is not built yet");
}
long double realPower(long double, long double) {
    throw InternalError("realPower is not built yet");
}
double storeDouble(long double) {
    throw InternalError("storeDouble is not built yet");
}

}  // namespace varno
