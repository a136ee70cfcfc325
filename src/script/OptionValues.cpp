/*
 * Turns the text given for one option into a checked value, or into a Refusal that names the
 * option, the text and the reason. The public functions test the form of a text before they
 * convert it, so parseNumber is handed only digits with at most one point. Dates come back in one
 * form whichever way they were written, and a name comes back as code page 437 bytes, ready to be
 * typed as an answer. No state is kept between calls; nextUtf8 moves a position that its caller
 * holds.
 */
#include "script/OptionValues.h"

#include <array>
#include <cstdint>
#include <optional>

#include "console/LineEditor.h"
#include "numbers/NumberParsing.h"
#include "platform/CodePage437.h"

namespace varno {

namespace {

// The longest number taken: more digits than a double holds would only be
// rounded away.
constexpr std::size_t longestNumber = 40;

// Compares with the characters themselves, so the locale plays no part and a negative char is
// simply no digit.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// At least one digit is needed, so an empty text and a lone "." fail, while "8.", ".25" and "8.5"
// pass. A sign or an exponent letter ends the check at once.
bool isPlainDecimal(const std::string& text) {
    int digits = 0;
    int points = 0;
    for (const char c : text) {
        if (isDigit(c)) {
            ++digits;
        } else if (c == '.') {
            ++points;
        } else {
            return false;
        }
    }
    return digits > 0 && points <= 1;
}

// The value of a run of digits, or nothing when it has other characters.
std::optional<int> digitsValue(std::string_view text) {
    // An empty text would read as 0. The callers pass two or four characters, so the value stays
    // within 9999 and cannot overflow.
    int value = 0;
    for (const char c : text) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// The Gregorian rule: 2000 and 2024 are leap years, 1900 is not.
bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, because it indexes the table; paymentDateValue tests that first.
int daysInMonth(int month, int year) {
    constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

// Right for 0 to 99 only: 7 gives "07".
std::string twoDigits(int value) {
    return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// The next character of a UTF-8 text, or nothing when the bytes are no UTF-8.
std::optional<char32_t> nextUtf8(const std::string& text, std::size_t& at) {
    // The caller makes sure that a byte is left. The position moves past each byte taken, which is
    // what carries the caller's loop forward.
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    int more = 0;
    char32_t character = 0;
    // The high bits of the lead byte tell how many bytes follow, and the mask keeps its share of
    // the character. For C3 A9 the lead leaves 3, and the loop below makes (3 << 6) | 0x29 = 0xe9.
    if ((lead & 0xe0) == 0xc0) {
        more = 1;
        character = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
        more = 2;
        character = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
        more = 3;
        character = lead & 0x07;
    } else {
        return std::nullopt;
    }
    for (int k = 0; k < more; ++k) {
        // The end is tested before the byte is read, so a sequence cut short is refused without
        // reading past the text.
        if (at == text.size() || (static_cast<unsigned char>(text[at]) & 0xc0) != 0x80) {
            return std::nullopt;
        }
        character = (character << 6) | (static_cast<unsigned char>(text[at++]) & 0x3f);
    }
    // Overlong forms and surrogates are no characters.
    constexpr std::array<char32_t, 4> smallest{0, 0x80, 0x800, 0x10000};
    // The table is indexed by the number of following bytes, at least 1 here. C0 80 decodes to 0,
    // below the 0x80 that two bytes must reach, and is refused.
    if (character < smallest[static_cast<std::size_t>(more)] || character > 0x10ffff ||
        (character >= 0xd800 && character <= 0xdfff)) {
        return std::nullopt;
    }
    return character;
}

}  // namespace

std::variant<OutputFormat, Refusal> formatValue(const std::string& option,
                                                const std::string& text) {
    if (text == "text") {
        return OutputFormat::Text;
    }
    if (text == "csv") {
        return OutputFormat::Csv;
    }
    if (text == "json") {
        return OutputFormat::Json;
    }
    return badValue(option, text, "not one of text, csv, json");
}

std::variant<double, Refusal> amountValue(const std::string& option, const std::string& text,
                                          AmountRule rule) {
    // The length limit counts the point and any leading zeros too.
    if (!isPlainDecimal(text) || text.size() > longestNumber) {
        return badValue(option, text, "not a number in plain decimals (such as 8.5)");
    }
    const double value = parseNumber(text);
    // Only Positive needs a test: no sign gets past isPlainDecimal, so NotNegative already holds.
    // "0.00" is refused here.
    if (rule == AmountRule::Positive && !(value > 0)) {
        return badValue(option, text, "must be greater than 0");
    }
    return value;
}

std::variant<double, Refusal> countValue(const std::string& option, const std::string& text) {
    // The test for empty is needed because find_first_not_of finds nothing in an empty text
    // either.
    const bool digitsOnly =
        !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (!digitsOnly || text.size() > 9) {
        return badValue(option, text, "not a whole number of at most 9 digits");
    }
    const double value = parseNumber(text);
    if (value < 1) {
        return badValue(option, text, "must be at least 1");
    }
    return value;
}

std::variant<std::string, Refusal> paymentDateValue(const std::string& option,
                                                    const std::string& text) {
    std::optional<int> month, day, year;
    // The length is tested first, so the indexing and the substr calls below stay inside the text.
    // The place of the separators decides which order the parts are read in.
    if (text.size() == 10 && text[2] == '/' && text[5] == '/') {
        month = digitsValue(std::string_view(text).substr(0, 2));
        day = digitsValue(std::string_view(text).substr(3, 2));
        year = digitsValue(std::string_view(text).substr(6, 4));
    } else if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        year = digitsValue(std::string_view(text).substr(0, 4));
        month = digitsValue(std::string_view(text).substr(5, 2));
        day = digitsValue(std::string_view(text).substr(8, 2));
    } else {
        return badValue(option, text, "not a date as MM/DD/YYYY or YYYY-MM-DD");
    }
    if (!month || !day || !year) {
        return badValue(option, text, "not a date as MM/DD/YYYY or YYYY-MM-DD");
    }
    // The order matters: the month is known to be in range before daysInMonth uses it. 02/29/2023
    // stops here, since that February has 28 days.
    if (*month < 1 || *month > 12 || *year < 1 || *day < 1 || *day > daysInMonth(*month, *year)) {
        return badValue(option, text, "no such day");
    }
    // Adding 10000 and dropping the first digit pads the year to four places: 987 becomes "10987",
    // then "0987".
    const std::string yearText = std::to_string(10000 + *year).substr(1);
    return twoDigits(*month) + "/" + twoDigits(*day) + "/" + yearText;
}

std::variant<std::string, Refusal> answerTextValue(const std::string& option,
                                                   const std::string& text) {
    std::string codes;
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<char32_t> character = nextUtf8(text, at);
        if (!character) {
            return badValue(option, text, "not UTF-8");
        }
        if (*character < 0x20 || *character == 0x7f) {
            return badValue(option, text, "control characters cannot be typed into an answer");
        }
        const std::optional<std::uint8_t> code = unicodeToCp437(*character);
        if (!code) {
            return badValue(option, text, "a character the program cannot show");
        }
        // The glyphs of the control codes are shown, but their codes would be
        // typed as the keys they are (a line end among them).
        if (*code < 0x20 || *code == 0x7f) {
            return badValue(option, text, "control characters cannot be typed into an answer");
        }
        codes.push_back(static_cast<char>(*code));
    }
    // The length is counted after conversion, one byte for each character, so an accented letter
    // counts once though it takes two bytes in UTF-8.
    if (codes.size() > LineEditor::maxLength) {
        return badValue(option, text,
                        "longer than " + std::to_string(LineEditor::maxLength) + " characters");
    }
    return codes;
}

}  // namespace varno
