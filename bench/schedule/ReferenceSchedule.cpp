#include "schedule/ReferenceSchedule.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace varno::bench {

namespace {

constexpr double principal = 100000;
constexpr double annualRatePercent = 8.5;
constexpr int termMonths = 360;
constexpr int firstYear = 1995;
constexpr int monthsPerYear = 12;
constexpr double percentPerMonthDivisor = 1200;
// The two cent roundings of the program: an exact half cent up for the
// payment, a little below one half (so an exact half cent down) for the rows.
constexpr double halfCentAddend = 0.5;
constexpr double scheduleCentAddend = 0.4999999888241291046142578125;
// A balance below one currency unit after a payment is dropped.
constexpr double smallestBalanceKept = 1;

double centsRounded(double x, double addend) {
    return static_cast<double>(std::floor(static_cast<long double>(x) * 100 + addend) / 100);
}

// The level payment, rounded to cents, as the program computes it.
double monthlyPayment() {
    const double rate =
        static_cast<double>(static_cast<long double>(annualRatePercent) / percentPerMonthDivisor);
    const long double power =
        std::pow(1.0L + static_cast<long double>(rate), static_cast<long double>(termMonths));
    const double factor = static_cast<double>(1.0L - 1.0L / power);
    const double payment = static_cast<double>(static_cast<long double>(principal) * rate / factor);
    return centsRounded(payment, halfCentAddend);
}

}  // namespace

ReferenceGrid::ReferenceGrid() {
    for (auto& row : chars) {
        row.fill(' ');
    }
}

std::string ReferenceGrid::rowText(int row) const {
    return std::string(chars[static_cast<std::size_t>(row - 1)].data(), referenceColumns);
}

// The row steps of a schedule that runs its whole term from January: the
// interest, the principal part to cents, the balance to cents, and the last
// row showing the balance left before it.
void referenceSchedule(ReferenceGrid& grid, YearWritten yearWritten, void* context) {
    const double payment = monthlyPayment();
    double balance = centsRounded(principal, scheduleCentAddend);
    double principalPart = 0;
    double balanceBeforeLast = 0;
    for (int n = 1; n <= termMonths; ++n) {
        const double interestPart = static_cast<double>(static_cast<long double>(balance) *
                                                        annualRatePercent / percentPerMonthDivisor);
        if (principalPart < balance) {
            principalPart = static_cast<double>(static_cast<long double>(payment) - interestPart);
        }
        principalPart =
            principalPart < balance ? centsRounded(principalPart, scheduleCentAddend) : balance;
        if (balance > principalPart) {
            balance = static_cast<double>(static_cast<long double>(balance) - principalPart);
        } else if (balance < principalPart) {
            balance = 0;
        }
        if (balance > principalPart) {
            balance = centsRounded(balance, scheduleCentAddend);
        }
        if (principalPart == balance || balance < smallestBalanceKept) {
            balance = 0;
        }
        if (n == termMonths) {
            principalPart = balanceBeforeLast;
        }

        const int month = (n - 1) % monthsPerYear + 1;
        char text[referenceColumns + 1];
        const int length = std::snprintf(text, sizeof text, " %-13d %-13d %-13d%11.2f%11.2f%11.2f",
                                         firstYear + (n - 1) / monthsPerYear, month, n, balance,
                                         interestPart, principalPart);
        std::memcpy(grid.chars[static_cast<std::size_t>(referenceFirstRowLine + month - 2)].data(),
                    text, static_cast<std::size_t>(length));
        if (month == monthsPerYear && yearWritten != nullptr) {
            yearWritten(grid, context);
        }

        if (n == termMonths - 1) {
            balanceBeforeLast = balance;
        }
    }
}

}  // namespace varno::bench
