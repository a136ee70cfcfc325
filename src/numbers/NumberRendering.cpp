#include "numbers/NumberRendering.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "numbers/DecimalForm.h"
#include "platform/Failures.h"

namespace varno {

namespace {

// The plain rendering uses fixed notation up to this many digits before and
// after the point.
constexpr int fixedNotationDigits = 16;
// A masked field that needs up to this many places more than the mask has is
// shown whole behind a "%"; beyond that in the exponent form.
constexpr int overflowPlaces = 4;

// The longest mask taken; the program's widest has 14 characters.
constexpr std::size_t longestMask = 32;
// Whole numbers below this in magnitude are their own 16-digit form.
constexpr double wholeNumberLimit = 1e16;
// Masks with this many decimal places take amounts in whole cents.
constexpr int centsPlaces = 2;
constexpr std::uint64_t centsPerUnit = 100;

// A rendering being built in place: renderings are short, and one
// std::string made at the end keeps a rendering to at most one allocation.
class Builder {
  public:
    void push_back(char c) { chars_[size_++] = c; }
    void append(const char* text, int count) {
        for (int k = 0; k < count; ++k) {
            chars_[size_++] = text[k];
        }
    }
    void repeat(char c, int count) {
        for (int k = 0; k < count; ++k) {
            chars_[size_++] = c;
        }
    }
    // The decimal digits of a whole number.
    void appendWhole(std::uint64_t number) {
        size_ = static_cast<int>(std::to_chars(chars_ + size_, chars_ + sizeof chars_, number).ptr -
                                 chars_);
    }
    std::string text() const { return std::string(chars_, static_cast<std::size_t>(size_)); }

  private:
    // The longest mask plus its overflow, or a plain rendering in exponent notation.
    char chars_[longestMask + 16];
    int size_ = 0;
};

// A digit string being rounded for a mask: up to 16 digits and the point position.
struct Digits {
    char digits[DecimalForm::maxDigits];
    int count;
    int pointPosition;

    explicit Digits(const DecimalForm& form)
        : count(form.count), pointPosition(form.pointPosition) {
        for (int k = 0; k < count; ++k) {
            digits[k] = form.digits[k];
        }
    }

    // The digit at an index from the first; zero outside the string.
    char at(int index) const { return index >= 0 && index < count ? digits[index] : '0'; }
    bool isZero() const { return count == 1 && digits[0] == '0'; }

    // Keeps `kept` digits (0 or more), halves up on the first dropped digit; a
    // carry out of the leading digit gives the digit 1 one place higher.
    void roundTo(int kept) {
        if (kept >= count) {
            return;
        }
        const bool up = digits[kept] >= '5';
        count = kept;
        if (up) {
            int k = kept - 1;
            while (k >= 0 && digits[k] == '9') {
                --k;
            }
            if (k >= 0) {
                ++digits[k];
                count = k + 1;  // the nines after it became zeros: drop them
                return;
            }
            digits[0] = '1';
            count = 1;
            ++pointPosition;
            return;
        }
        if (count == 0) {
            digits[0] = '0';
            count = 1;
        }
    }
};

// Appends a signed exponent in two digits, three from 100 on.
void appendExponent(Builder& text, int exponent) {
    text.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = std::abs(exponent);
    if (magnitude >= 100) {
        text.push_back(static_cast<char>('0' + magnitude / 100));
    }
    text.push_back(static_cast<char>('0' + magnitude / 10 % 10));
    text.push_back(static_cast<char>('0' + magnitude % 10));
}

// The shape of a numeric mask: places before and after its point.
struct MaskShape {
    int wholePlaces;
    int decimalPlaces;
};

// Reads a mask of '#' places, one '.' and '#' places after it.
MaskShape shapeOf(std::string_view mask) {
    int points = 0;
    int wholePlaces = 0;
    for (char c : mask) {
        if (c == '.') {
            ++points;
        } else if (c != '#') {
            points = 2;
            break;
        } else if (points == 0) {
            ++wholePlaces;
        }
    }
    if (points != 1 || wholePlaces == 0 || mask.size() > longestMask) {
        throw InternalError("not a numeric mask: " + std::string(mask));
    }
    return {wholePlaces, static_cast<int>(mask.size()) - wholePlaces - 1};
}

// The "%" exponent form of a value far too wide for its mask: the value
// rounded to the mask's digit places, "D" and the exponent; an exponent of 100
// or more shows "%" for its tens digit.
std::string exponentField(const DecimalForm& form, MaskShape shape) {
    Digits rounded(form);
    const int wholeDigits = shape.wholePlaces - 1;
    rounded.roundTo(wholeDigits + shape.decimalPlaces);
    Builder field;
    field.push_back('%');
    field.push_back(form.negative ? '-' : ' ');
    int index = 0;
    for (; index < wholeDigits; ++index) {
        field.push_back(rounded.at(index));
    }
    field.push_back('.');
    for (int k = 0; k < shape.decimalPlaces; ++k, ++index) {
        field.push_back(rounded.at(index));
    }
    const int exponent = rounded.pointPosition - wholeDigits;
    field.push_back('D');
    field.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = std::abs(exponent);
    field.push_back(magnitude >= 100 ? '%' : static_cast<char>('0' + magnitude / 10 % 10));
    field.push_back(static_cast<char>('0' + magnitude % 10));
    return field.text();
}

// How many places more than the mask has a field needs: its whole digits and
// the "-", which takes a digit place.
int excessPlaces(bool negative, int wholeDigits, MaskShape shape) {
    return wholeDigits + (negative ? 1 : 0) - shape.wholePlaces;
}

// A field that fits its mask or needs at most a few places more: blanks (or
// "%"), the "-", a 0 before the point of an amount below 1, the whole digits,
// the point and the decimals. `digits` holds the whole digits, then the decimals.
std::string fittedField(bool negative, int wholeDigits, const char* digits, MaskShape shape) {
    const int excess = excessPlaces(negative, wholeDigits, shape);
    Builder field;
    bool zeroBeforePoint = false;
    if (excess > 0) {
        field.push_back('%');
    } else {
        int blanks = -excess;
        // A value below 1 gives up one blank for a 0 before the point.
        if (wholeDigits == 0 && blanks > 0) {
            --blanks;
            zeroBeforePoint = true;
        }
        field.repeat(' ', blanks);
    }
    if (negative) {
        field.push_back('-');
    }
    if (zeroBeforePoint) {
        field.push_back('0');
    }
    field.append(digits, wholeDigits);
    field.push_back('.');
    field.append(digits + wholeDigits, shape.decimalPlaces);
    return field.text();
}

// The mask rendering of an amount whose whole cents are known: the digits of
// the cents, at least the two decimals. Nothing when it needs the exponent form.
std::optional<std::string> centsField(bool negative, std::uint64_t cents, MaskShape shape) {
    char digits[24];
    int count = static_cast<int>(std::to_chars(digits, digits + sizeof digits, cents).ptr - digits);
    if (cents < centsPerUnit) {
        // Below 1: no whole digits, and two decimals with any leading zero.
        digits[1] = cents < 10 ? digits[0] : digits[1];
        digits[0] = cents < 10 ? '0' : digits[0];
        count = centsPlaces;
    }
    const int wholeDigits = count - centsPlaces;
    if (excessPlaces(negative, wholeDigits, shape) > overflowPlaces) {
        return std::nullopt;
    }
    return fittedField(negative, wholeDigits, digits, shape);
}

// A whole number below 1e16 in magnitude: a sign place and its digits. Nothing
// for any other value.
std::optional<std::string> wholeNumberText(double value) {
    if (!(std::fabs(value) < wholeNumberLimit)) {
        return std::nullopt;
    }
    const auto whole = static_cast<std::int64_t>(value);
    if (static_cast<double>(whole) != value) {
        return std::nullopt;
    }
    Builder text;
    text.push_back(whole < 0 ? '-' : ' ');
    text.appendWhole(static_cast<std::uint64_t>(whole < 0 ? -whole : whole));
    return text.text();
}

}  // namespace

std::string plainRendering(double value) {
    if (auto text = wholeNumberText(value)) {
        return *text;
    }
    const DecimalForm form = decimalForm(value);
    const int n = form.count;
    const int p = form.pointPosition;
    Builder text;
    text.push_back(form.negative ? '-' : ' ');
    if (p <= fixedNotationDigits && -form.exponent() <= fixedNotationDigits) {
        if (p >= n) {
            text.append(form.digits, n);
            text.repeat('0', p - n);
        } else if (p > 0) {
            text.append(form.digits, p);
            text.push_back('.');
            text.append(form.digits + p, n - p);
        } else {
            text.push_back('.');
            text.repeat('0', -p);
            text.append(form.digits, n);
        }
        return text.text();
    }
    text.push_back(form.digits[0]);
    if (n > 1) {
        text.push_back('.');
        text.append(form.digits + 1, n - 1);
    }
    text.push_back('D');
    appendExponent(text, p - 1);
    return text.text();
}

std::string maskRendering(double value, std::string_view mask) {
    const MaskShape shape = shapeOf(mask);
    // Amounts to the cent mostly need no digit string: their cents are counted
    // straight from the exact value. Zero and NaN show without a sign.
    if (shape.decimalPlaces == centsPlaces) {
        if (auto cents = quickCents(std::fabs(value))) {
            if (auto field = centsField(value < 0, *cents, shape)) {
                return *field;
            }
        }
    }
    const DecimalForm form = decimalForm(value);

    // Round the 16-digit form to whole cents (or the mask's decimal places); a
    // value too small to reach them shows as zero anyway.
    Digits rounded(form);
    if (!form.isZero() && rounded.pointPosition + shape.decimalPlaces >= 0) {
        rounded.roundTo(rounded.pointPosition + shape.decimalPlaces);
    }
    if (rounded.isZero()) {
        rounded.pointPosition = 0;
    }
    const int p = rounded.pointPosition;
    const int wholeDigits = p > 0 ? p : 0;
    if (excessPlaces(form.negative, wholeDigits, shape) > overflowPlaces) {
        return exponentField(form, shape);
    }
    char digits[longestMask + overflowPlaces + 1];
    for (int index = 0; index < wholeDigits; ++index) {
        digits[index] = rounded.at(index);
    }
    for (int k = 0; k < shape.decimalPlaces; ++k) {
        digits[wholeDigits + k] = rounded.at(p + k);
    }
    return fittedField(form.negative, wholeDigits, digits, shape);
}

std::string centsRendering(double value) {
    // As the masks do: the cents straight from the exact value where they can.
    if (auto cents = quickCents(std::fabs(value))) {
        Builder text;
        if (value < 0) {
            text.push_back('-');
        }
        text.appendWhole(*cents / centsPerUnit);
        text.push_back('.');
        const auto fraction = static_cast<int>(*cents % centsPerUnit);
        text.push_back(static_cast<char>('0' + fraction / 10));
        text.push_back(static_cast<char>('0' + fraction % 10));
        return text.text();
    }
    const DecimalForm form = decimalForm(value);
    Digits rounded(form);
    if (!form.isZero() && rounded.pointPosition + centsPlaces >= 0) {
        rounded.roundTo(rounded.pointPosition + centsPlaces);
    }
    if (rounded.isZero()) {
        rounded.pointPosition = 0;
    }
    const int p = rounded.pointPosition;
    std::string text;
    if (form.negative) {
        text.push_back('-');
    }
    if (p <= 0) {
        text.push_back('0');
    }
    for (int index = 0; index < p; ++index) {
        text.push_back(rounded.at(index));
    }
    text.push_back('.');
    for (int k = 0; k < centsPlaces; ++k) {
        text.push_back(rounded.at(p + k));
    }
    return text;
}

}  // namespace varno
