/*
 * Each function makes its FormulaGuard before any arithmetic, since the guard clears old
 * floating-point flags and store() throws on those raised since.
 */
#include "loan/CentRounding.h"

#include "loan/FormulaGuard.h"
#include "loan/LoanConstants.h"
#include "loan/RealPower.h"

namespace varno {

namespace {

// x in cents plus the addend, both steps in extended precision.
long double centsPlus(double x, double addend) {
    return fenced(static_cast<long double>(x)) * centsPerUnit + addend;
}

}  // namespace

double roundToCents(double x) {
    FormulaGuard guard;
    return guard.store(floorExtended(centsPlus(x, halfCentAddend)) / centsPerUnit);
}

// An amount of 0.125 is exactly 12.5 cents: here it becomes 0.12, in roundToCents 0.13.
double roundScheduleCents(double x) {
    FormulaGuard guard;
    return guard.store(floorExtended(centsPlus(x, scheduleCentAddend)) / centsPerUnit);
}

double comparisonCentBias(double x) {
    FormulaGuard guard;
    return guard.store(centsPlus(x, singlePrecisionFiveHundredths) / centsPerUnit);
}

}  // namespace varno
