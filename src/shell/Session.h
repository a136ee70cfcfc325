#pragma once
#include <string>
#include <vector>

#include "console/Console.h"
#include "screens/amortization/LoanWorksheet.h"
#include "screens/comparison/ComparisonWorksheet.h"

namespace varno {

// What the screen loop owns for the life of the program. The shell's own: the
// loop hands each screen only the parts it uses.
struct Session {
    explicit Session(Console& c) : console(c) {}

    Console& console;
    LoanWorksheet loan;
    ComparisonWorksheet comparison;
    // The key that took the main menu to the comparison.
    std::string menuKey;
    // What each arithmetic failure was and where, in order, for standard error
    // at the end; no reset clears it.
    std::vector<std::string> failureNotes;
};

// Every number 0 and every text empty, in both records, as at program start.
inline void fullReset(Session& session) {
    session.loan = LoanWorksheet{};
    session.comparison = ComparisonWorksheet{};
}

}  // namespace varno
