#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "console/Console.h"

namespace varno {

// Failure texts shown above the redo message for two kinds of refused numbers.
constexpr const char* overflowText = "Overflow";
constexpr const char* typeMismatchText = "Type mismatch";

// The value of an accepted prompted entry: a text or a number.
using EntryValue = std::variant<std::string, double>;

// The outcome of converting one typed line.
struct EntryConversion {
    // The value taken; empty when the line is refused.
    std::optional<EntryValue> value;
    // With some refusals, "Overflow" or "Type mismatch"; empty otherwise.
    std::string_view failureText;

    bool accepted() const { return value.has_value(); }
};

// Converts the line typed after "? " into a value of the kind asked for, or
// refuses it. Needs no console.
EntryConversion convertEntry(EntryKind kind, std::string_view line);
EntryConversion convertTextEntry(std::string_view line);
EntryConversion convertNumberEntry(std::string_view line);

}  // namespace varno
