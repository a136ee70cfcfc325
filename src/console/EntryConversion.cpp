#include "console/EntryConversion.h"

#include "numbers/NumberParsing.h"

namespace varno {

namespace {

// Limits of the whole numbers that may carry a "%" or an "&" mark.
constexpr double shortIntegerMin = -32768, shortIntegerMax = 32767;
constexpr double longIntegerMin = -2147483648.0, longIntegerMax = 2147483647.0;

bool isLeadingBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// What may stand after a value without the line being refused.
bool onlyBlanksFrom(std::string_view line, std::size_t i) {
    for (; i < line.size(); ++i) {
        if (!isLeadingBlank(line[i]) && line[i] != '\r') {
            return false;
        }
    }
    return true;
}

std::size_t skipLeadingBlanks(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && isLeadingBlank(line[i])) {
        ++i;
    }
    return i;
}

EntryConversion refused(std::string_view failureText = {}) {
    return EntryConversion{std::nullopt, failureText};
}

}  // namespace

// A text answer: a quoted part kept whole, or everything up to a comma with
// its trailing blanks dropped. One value per entry: a comma refuses the line.
EntryConversion convertTextEntry(std::string_view line) {
    const std::size_t start = skipLeadingBlanks(line);
    if (start < line.size() && line[start] == '"') {
        const std::size_t close = line.find('"', start + 1);
        if (close == std::string_view::npos) {
            return EntryConversion{std::string(line.substr(start + 1)), {}};
        }
        if (!onlyBlanksFrom(line, close + 1)) {
            return refused();
        }
        return EntryConversion{std::string(line.substr(start + 1, close - start - 1)), {}};
    }
    const std::size_t comma = line.find(',', start);
    if (comma != std::string_view::npos) {
        return refused();
    }
    std::string_view value = line.substr(start);
    const std::size_t last = value.find_last_not_of(' ');
    value = last == std::string_view::npos ? std::string_view{} : value.substr(0, last + 1);
    return EntryConversion{std::string(value), {}};
}

// A numeric answer: the number read as parseNumber reads it, an optional type
// mark after it, and nothing else but blanks. An empty line is 0.
EntryConversion convertNumberEntry(std::string_view line) {
    const NumberReading reading = readNumber(line);
    std::size_t end = reading.end;
    bool typeMismatch = false;
    if (reading.found && end < line.size()) {
        const char mark = line[end];
        if (mark == '#' || mark == '!') {
            ++end;
        } else if (mark == '%') {
            typeMismatch = !reading.wholeDigits || reading.value < shortIntegerMin ||
                           reading.value > shortIntegerMax;
            ++end;
        } else if (mark == '&') {
            typeMismatch = !reading.wholeDigits || reading.value < longIntegerMin ||
                           reading.value > longIntegerMax;
            ++end;
        }
    }
    if (!onlyBlanksFrom(line, end)) {
        return refused();
    }
    if (typeMismatch) {
        return refused(typeMismatchText);
    }
    if (reading.overflow) {
        return refused(overflowText);
    }
    return EntryConversion{reading.value, {}};
}

EntryConversion convertEntry(EntryKind kind, std::string_view line) {
    return kind == EntryKind::Text ? convertTextEntry(line) : convertNumberEntry(line);
}

}  // namespace varno
