#pragma once
#include <string>

namespace varno {

// The early payoff comparison's own values. Its texts are kept from one
// comparison to the next; its numbers are overwritten by each.
struct ComparisonWorksheet {
    std::string amountText;
    double loanAmount = 0;
    std::string rateText;
    double ratePercent = 0;
    std::string termText;
    double fullTermMonths = 0;
    std::string targetText;
    double targetMonths = 0;
    double paymentForTerm = 0;
    double paymentForTarget = 0;
    double paymentIncrease = 0;

    friend bool operator==(const ComparisonWorksheet&, const ComparisonWorksheet&) = default;
};

}  // namespace varno
