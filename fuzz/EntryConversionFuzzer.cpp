// The conversion of a typed line for both kinds of prompted entry: a number
// is what parseNumber reads, refusals are the ones a number entry can have,
// blanks around the line change nothing and trailing text is always refused;
// a text value is a piece of the line with no comma or edge blanks unless quoted.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "console/EntryConversion.h"
#include "numbers/NumberParsing.h"

namespace {

using varno::EntryConversion;
using varno::EntryKind;
using varno::fuzz::quoted;
using varno::fuzz::shownDouble;

bool sameDouble(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Two conversions that must agree: both refused with the same text, or both
// accepted with the same value.
bool sameOutcome(const EntryConversion& a, const EntryConversion& b) {
    if (a.accepted() != b.accepted()) {
        return false;
    }
    if (!a.accepted()) {
        return a.failureText == b.failureText;
    }
    if (a.value->index() != b.value->index()) {
        return false;
    }
    if (const auto* number = std::get_if<double>(&*a.value)) {
        return sameDouble(*number, std::get<double>(*b.value));
    }
    return std::get<std::string>(*a.value) == std::get<std::string>(*b.value);
}

std::string outcome(const EntryConversion& conversion) {
    if (!conversion.accepted()) {
        return "refused (" + std::string(conversion.failureText) + ")";
    }
    if (const auto* number = std::get_if<double>(&*conversion.value)) {
        return "number " + shownDouble(*number);
    }
    return "text " + quoted(std::get<std::string>(*conversion.value));
}

void checkNumberEntry(const std::string& line) {
    const EntryConversion conversion = varno::convertEntry(EntryKind::Number, line);
    const varno::NumberReading reading = varno::readNumber(line);
    const auto seen = [&] { return quoted(line) + " gives " + outcome(conversion); };
    if (conversion.accepted()) {
        const double* value = std::get_if<double>(&*conversion.value);
        FUZZ_CHECK(value != nullptr, seen());
        FUZZ_CHECK(sameDouble(*value, varno::parseNumber(line)), seen());
        FUZZ_CHECK(std::isfinite(*value), seen());
        FUZZ_CHECK(!reading.overflow, seen());
        FUZZ_CHECK(conversion.failureText.empty(), seen());
        // Whatever follows the number is one type mark and blanks, and a mark
        // needs a number before it.
        const std::size_t rest = line.find_first_not_of(" \t\n\r", reading.end);
        if (rest != std::string::npos) {
            FUZZ_CHECK(reading.found && rest == reading.end, seen());
            FUZZ_CHECK(std::string_view("#!%&").find(line[rest]) != std::string_view::npos, seen());
            FUZZ_CHECK(line.find_first_not_of(" \t\n\r", rest + 1) == std::string::npos, seen());
        }
    } else if (conversion.failureText == varno::overflowText) {
        FUZZ_CHECK(reading.overflow, seen());
    } else if (conversion.failureText == varno::typeMismatchText) {
        FUZZ_CHECK(
            reading.end < line.size() && (line[reading.end] == '%' || line[reading.end] == '&'),
            seen());
    } else {
        FUZZ_CHECK(conversion.failureText.empty(), seen());
    }

    // Blanks before and after the line change nothing.
    const EntryConversion padded = varno::convertEntry(EntryKind::Number, "  " + line + " \t");
    FUZZ_CHECK(sameOutcome(padded, conversion), seen() + ", padded gives " + outcome(padded));
    // A letter after the line is never part of a number's answer.
    const EntryConversion trailing = varno::convertEntry(EntryKind::Number, line + "x");
    FUZZ_CHECK(!trailing.accepted(), quoted(line + "x") + " gives " + outcome(trailing));
}

void checkTextEntry(const std::string& line) {
    const EntryConversion conversion = varno::convertEntry(EntryKind::Text, line);
    const auto seen = [&] { return quoted(line) + " gives " + outcome(conversion); };
    FUZZ_CHECK(conversion.failureText.empty(), seen());
    const std::size_t start = line.find_first_not_of(" \t\n");
    const bool quotedValue = start != std::string::npos && line[start] == '"';
    if (!conversion.accepted()) {
        // Only a comma, or text after a closing quote, refuses a text.
        FUZZ_CHECK(quotedValue || line.find(',') != std::string::npos, seen());
        return;
    }
    const std::string* value = std::get_if<std::string>(&*conversion.value);
    FUZZ_CHECK(value != nullptr, seen());
    FUZZ_CHECK(line.find(*value) != std::string::npos, seen());
    if (quotedValue) {
        FUZZ_CHECK(value->find('"') == std::string::npos, seen());
        // After the closing quote, if there is one, nothing but blanks.
        const std::size_t close = line.find('"', start + 1);
        if (close != std::string::npos) {
            FUZZ_CHECK(line.find_first_not_of(" \t\n\r", close + 1) == std::string::npos, seen());
        }
    } else {
        FUZZ_CHECK(value->find(',') == std::string::npos, seen());
        FUZZ_CHECK(value->empty() || value->back() != ' ', seen());
        FUZZ_CHECK(value->empty() ||
                       std::string_view(" \t\n").find(value->front()) == std::string_view::npos,
                   seen());
        // Blanks before the value and after it are not part of it.
        const EntryConversion padded = varno::convertEntry(EntryKind::Text, " \t" + line + "  ");
        FUZZ_CHECK(sameOutcome(padded, conversion), seen() + ", padded gives " + outcome(padded));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    checkNumberEntry(line);
    checkTextEntry(line);
    return 0;
}
