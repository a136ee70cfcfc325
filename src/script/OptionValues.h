#pragma once
// The values a script command takes, checked before anything is worked out:
// a number written in plain decimals, a payment date, a name the line editor
// can hold. Each number is read as the screens read the same answer.
#include <string>
#include <variant>

#include "script/ScriptOptions.h"

namespace varno {

// How a command writes what it worked out.
enum class OutputFormat { Text, Csv, Json };

// --format: text, csv or json.
std::variant<OutputFormat, Refusal> formatValue(const std::string& option, const std::string& text);

enum class AmountRule {
    Positive,     // greater than 0
    NotNegative,  // 0 or more
};

// A number such as 100000, 8.5 or .25: digits with at most one point, no sign,
// no exponent; read with the screens' own number reading.
std::variant<double, Refusal> amountValue(const std::string& option, const std::string& text,
                                          AmountRule rule);

// A whole number of at least 1, such as the months to show.
std::variant<double, Refusal> countValue(const std::string& option, const std::string& text);

// A calendar date as MM/DD/YYYY or YYYY-MM-DD, given back as MM/DD/YYYY, the
// form the date prompt takes.
std::variant<std::string, Refusal> paymentDateValue(const std::string& option,
                                                    const std::string& text);

// A UTF-8 text as code page 437, the characters an answer is typed in: no
// control characters, at most as long as an answer.
std::variant<std::string, Refusal> answerTextValue(const std::string& option,
                                                   const std::string& text);

}  // namespace varno
