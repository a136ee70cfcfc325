// The plain and the mask rendering of any double. The plain rendering reads
// back as the same double whenever 16 significant digits identify it; a mask
// rendering fills exactly the mask's width unless it starts with "%", and then
// shows the value to the cent.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "numbers/NumberParsing.h"
#include "numbers/NumberRendering.h"

namespace {

using varno::fuzz::quoted;
using varno::fuzz::shownDouble;

constexpr const char* masks[] = {"######.##", "#######.##", "########.##", "#########.##",
                                 "###########.##"};

// A field up to this many places too wide is shown whole behind a "%".
constexpr int overflowPlaces = 4;

// The widest a plain rendering gets: sign, 16 digits, point, and "D+308" or
// ".", 16 zeros and 16 digits.
constexpr std::size_t longestPlainRendering = 34;

// Whether the 16-significant-digit decimal nearest the value reads back as it.
bool sixteenDigitsIdentify(double value) {
    if (!std::isfinite(value)) {
        return false;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.15e", value);
    return std::strtod(text, nullptr) == value;
}

void checkPlainRendering(double value) {
    const std::string text = varno::plainRendering(value);
    const auto seen = [&] { return shownDouble(value) + " renders as " + quoted(text); };
    FUZZ_CHECK(!text.empty() && text.size() <= longestPlainRendering, seen());
    FUZZ_CHECK(text[0] == ' ' || text[0] == '-', seen());
    FUZZ_CHECK(text.find_first_not_of("0123456789.D+-", 1) == std::string::npos, seen());
    if (sixteenDigitsIdentify(value)) {
        const double back = varno::parseNumber(text);
        FUZZ_CHECK(back == value, seen() + ", read back as " + shownDouble(back));
    }
}

// The magnitude in whole cents as the masks show it, "I.FF": the value rounded
// to 16 significant digits by the C library, then to cents halves up on those
// digits. Nothing for a value that lies exactly halfway between two 16-digit
// decimals, which may round either way.
std::optional<std::string> centsText(double value) {
    char exact[64];
    std::snprintf(exact, sizeof exact, "%.40e", std::fabs(value));
    // The digits after the 16th: "5" and nothing but zeros is a halfway value.
    const std::string_view rest = std::string_view(exact).substr(17, 24);
    if (rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string_view::npos) {
        return std::nullopt;
    }
    char rounded[40];
    std::snprintf(rounded, sizeof rounded, "%.15e", std::fabs(value));
    std::string digits = std::string(1, rounded[0]) + std::string(rounded + 2, 15);
    const int exponent = std::atoi(std::strchr(rounded, 'e') + 1);
    // The 16 digits read as a whole number times 10^shift are the value in cents.
    const int shift = exponent - 13;
    std::string cents;
    if (shift >= 0) {
        cents = digits + std::string(static_cast<std::size_t>(shift), '0');
    } else if (16 + shift < 0) {
        cents = "0";
    } else {
        const std::size_t kept = static_cast<std::size_t>(16 + shift);
        cents = "0" + digits.substr(0, kept);
        if (digits[kept] >= '5') {
            std::size_t k = cents.size() - 1;
            while (cents[k] == '9') {
                cents[k--] = '0';
            }
            ++cents[k];
        }
    }
    cents.erase(0, std::min(cents.find_first_not_of('0'), cents.size() - 1));
    if (cents.size() < 3) {
        cents.insert(0, 3 - cents.size(), '0');
    }
    return cents.substr(0, cents.size() - 2) + "." + cents.substr(cents.size() - 2);
}

// How many places before the point a value of these cents needs: its whole
// digits (none below 1) and one for the minus sign.
int placesNeeded(const std::string& cents, bool minus) {
    const std::size_t point = cents.find('.');
    const bool belowOne = point == 1 && cents[0] == '0';
    return static_cast<int>(belowOne ? 0 : point) + (minus ? 1 : 0);
}

// A value that fits shows as blanks, "-" for a value below zero and the value
// to the cent, in exactly the mask's width; one up to 4 places too wide shows
// as "%" and all of it; a wider one in the exponent form.
void checkMaskRendering(double value, std::string_view mask) {
    const std::string text = varno::maskRendering(value, mask);
    const auto seen = [&] {
        return shownDouble(value) + " through " + quoted(mask) + " renders as " + quoted(text);
    };
    FUZZ_CHECK(!text.empty(), seen());
    const bool overflow = text[0] == '%';
    if (!overflow) {
        FUZZ_CHECK(text.size() == mask.size(), seen());
    }
    const bool exponentForm = text.find('D') != std::string::npos;
    FUZZ_CHECK(!exponentForm || overflow, seen());
    FUZZ_CHECK(text.find('%', 1) == std::string::npos || exponentForm, seen());
    if (!std::isfinite(value)) {
        return;  // shown as the largest double, or NaN as zero
    }
    const std::optional<std::string> cents = centsText(value);
    if (!cents) {
        return;
    }
    const int wholePlaces = static_cast<int>(mask.find('.'));
    const int needed = placesNeeded(*cents, value < 0);
    const std::string expected = ", the cents " + *cents + " need " + std::to_string(needed);
    if (exponentForm) {
        FUZZ_CHECK(needed > wholePlaces + overflowPlaces, seen() + expected);
        return;
    }
    FUZZ_CHECK(overflow ? needed > wholePlaces && needed <= wholePlaces + overflowPlaces
                        : needed <= wholePlaces,
               seen() + expected);
    std::size_t start = overflow ? 1 : text.find_first_not_of(' ');
    FUZZ_CHECK(start != std::string::npos, seen());
    const bool minus = text[start] == '-';
    FUZZ_CHECK(minus == (value < 0), seen());
    start += minus ? 1 : 0;
    FUZZ_CHECK(text.substr(start) == *cents, seen() + expected);
}

// The value the input stands for: its eight bytes as a double's bit pattern,
// or, when the first byte says so, a whole number of cents or of smaller units,
// where the program's amounts lie.
double valueOf(const std::uint8_t* data, std::size_t size) {
    std::uint8_t bytes[9] = {};
    std::memcpy(bytes, data, std::min(size, sizeof bytes));
    std::int64_t whole = 0;
    std::memcpy(&whole, bytes + 1, sizeof whole);
    if (bytes[0] < 0x80) {
        double value = 0;
        std::memcpy(&value, bytes + 1, sizeof value);
        return value;
    }
    // Shifted right by 0 to 60 bits for smaller numbers, then scaled down.
    const int shift = (bytes[0] & 0x0F) * 4;
    const int scale = (bytes[0] >> 4) & 0x3;
    const double scaled = static_cast<double>(whole >> shift);
    static constexpr double divisors[] = {1, 100, 1000, 1e15};
    return scaled / divisors[scale];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const double value = valueOf(data, size);
    checkPlainRendering(value);
    for (const char* mask : masks) {
        checkMaskRendering(value, mask);
    }
    return 0;
}
