/*
 * Runs each sum or difference under its own guard, so flags left by earlier arithmetic cannot fail
 * it.
 */
#include "loan/GuardedSums.h"

#include "loan/FormulaGuard.h"

namespace varno {

double guardedSum(double a, double b) {
    FormulaGuard guard;
    return guard.store(fenced(static_cast<long double>(a)) + b);
}

double guardedDifference(double a, double b) {
    FormulaGuard guard;
    return guard.store(fenced(static_cast<long double>(a)) - b);
}

}  // namespace varno
