/*
 * Acts out the bytes written to a terminal and keeps the screen they leave: cells, cursor, colours
 * and a count of scrolls. replay() splits the stream and passes glyphs to put(), cursor characters
 * to moveByControl() and bracketed sequences to control(), which leaves colours and bold to
 * attributes(). All state carries over between calls, so frames must be replayed in the order they
 * were written. Sequences outside the small known set fail the running test instead of being
 * ignored. margins_ decides what happens at the last column and which background erased cells
 * take.
 */
#include "linux/display/ReplayedTerminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace varno {

namespace {

constexpr char escape = '\x1b';
// Shift in (the G0 character set, part of some sgr0 strings) and a pad byte.
constexpr char shiftIn = '\x0f';
constexpr char padding = '\0';
constexpr int brightColours = 8;

// The numbers of one parameter of a control, ':' between its parts
// ("38:2::85:255:85"); an empty part is -1.
std::vector<int> partsOf(const std::string& parameter) {
    std::vector<int> parts;
    std::istringstream text(parameter);
    for (std::string part; std::getline(text, part, ':');) {
        parts.push_back(part.empty() ? -1 : std::stoi(part));
    }
    // getline() yields no empty piece after a final separator, so it is added here. The result is
    // never empty, which lets attributes() read parts[0] unchecked: "" gives {-1} and "4:" gives
    // {4, -1}.
    if (parameter.empty() || parameter.back() == ':') {
        parts.push_back(-1);
    }
    return parts;
}

std::vector<std::string> parametersOf(const std::string& text) {
    std::vector<std::string> parameters;
    std::istringstream stream(text);
    for (std::string parameter; std::getline(stream, parameter, ';');) {
        parameters.push_back(parameter);
    }
    // As in partsOf(), the last empty piece is added by hand: "5;" gives "5" and "", and an empty
    // text gives one empty parameter, so numbers[0] always exists in control().
    if (text.empty() || text.back() == ';') {
        parameters.emplace_back();
    }
    return parameters;
}

int numberOr(const std::string& parameter, int absent) {
    return parameter.empty() ? absent : std::stoi(parameter);
}

// The length comes from the first byte alone: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3.
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    return lead >= 0xC0 ? 2 : 1;
}

}  // namespace

std::string describe(const ShownColour& colour) {
    char text[32];
    switch (colour.kind) {
        case ShownColour::Kind::Own:
            return "the terminal's own";
        case ShownColour::Kind::Palette:
            std::snprintf(text, sizeof text, "colour %d", colour.value);
            return text;
        case ShownColour::Kind::Rgb:
            std::snprintf(text, sizeof text, "#%06X", colour.value);
            return text;
    }
    return "?";
}

ReplayedTerminal::ReplayedTerminal(int rows, int columns, Margins margins)
    : margins_(margins), rows_(0), columns_(0) {
    resize(rows, columns);
}

void ReplayedTerminal::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    // The contents stay at the top left without being reflowed; rows and columns beyond the new
    // size are lost, and added cells are plain ones, whatever the current background.
    cells_.resize(static_cast<std::size_t>(rows));
    for (auto& row : cells_) {
        row.resize(static_cast<std::size_t>(columns));
    }
    row_ = std::min(row_, rows - 1);
    column_ = std::min(column_, columns - 1);
    pendingWrap_ = false;
}

// Both erasing and scrolling fill with this cell. Where the terminal erases in colour, it takes
// the background in force at that moment, so the order of colour changes and erasures matters.
ShownCell ReplayedTerminal::blank() const {
    ShownCell cell;
    if (margins_.erasesInColour) {
        cell.background = background_;
    }
    return cell;
}

void ReplayedTerminal::replay(const std::string& bytes) {
    // Each branch moves i past what it consumed, since sequences differ in length; a branch that
    // forgot to would loop for ever.
    for (std::size_t i = 0; i < bytes.size();) {
        const char byte = bytes[i];
        if (byte == padding || byte == shiftIn) {
            ++i;
            continue;
        }
        if (byte == '\r' || byte == '\n' || byte == '\b') {
            moveByControl(byte);
            ++i;
            continue;
        }
        if (byte != escape) {
            if (static_cast<unsigned char>(byte) < 0x20 || byte == '\x7f') {
                ADD_FAILURE() << "control character " << static_cast<int>(byte) << " at byte " << i;
                // The replay stops here, as the effect on the cursor is unknown and later cells
                // would mislead.
                return;
            }
            const std::size_t length = utf8Length(static_cast<unsigned char>(byte));
            put(bytes.substr(i, length));
            i += length;
            continue;
        }
        if (i + 2 < bytes.size() && bytes[i + 1] == '(') {
            // The G0 character set: only ASCII (part of some sgr0 strings).
            EXPECT_EQ(bytes[i + 2], 'B') << "character set at byte " << i;
            i += 3;
            continue;
        }
        if (i + 1 < bytes.size() && bytes[i + 1] == 'D') {
            // Index: a row down, as a line feed.
            moveByControl('\n');
            i += 2;
            continue;
        }
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
            ADD_FAILURE() << "unknown escape sequence at byte " << i;
            return;
        }
        // Parameter bytes run from 0x30 to 0x3f and one final byte from 0x40 to 0x7e ends the
        // control. For ESC [ 2 ; 5 H at byte 0, end stops at 5: control() gets 'H', "2;5" and
        // "[2;5H", and the next byte read is 6.
        std::size_t end = i + 2;
        while (end < bytes.size() && bytes[end] >= 0x30 && bytes[end] <= 0x3f) {
            ++end;
        }
        if (end >= bytes.size() || bytes[end] < 0x40 || bytes[end] > 0x7e) {
            ADD_FAILURE() << "unended control at byte " << i;
            return;
        }
        control(bytes[end], bytes.substr(i + 2, end - i - 2), bytes.substr(i + 1, end - i));
        i = end + 1;
    }
}

void ReplayedTerminal::put(const std::string& glyph) {
    // The wrap is reported but still carried out, so that the glyphs after it land where a
    // terminal would show them.
    if (pendingWrap_) {
        ADD_FAILURE() << "a character after the last column wraps to the next row";
        pendingWrap_ = false;
        column_ = 0;
        if (row_ + 1 < rows_) {
            ++row_;
        } else {
            scrollUp();
        }
    }
    ShownCell& cell = cells_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_)];
    cell = {glyph, foreground_, background_, bold_};
    // Each glyph takes one column. At the last one, a terminal without autoMargins keeps the
    // cursor there and the next glyph overwrites this one; with waitsToWrap the move is put off
    // until another glyph comes; otherwise the cursor goes to the next row at once, which scrolls
    // the screen from the bottom row.
    if (column_ + 1 < columns_) {
        ++column_;
    } else if (!margins_.autoMargins) {
        // The cursor stays on the last column.
    } else if (margins_.waitsToWrap) {
        pendingWrap_ = true;
    } else {
        column_ = 0;
        if (row_ + 1 < rows_) {
            ++row_;
        } else {
            scrollUp();
        }
    }
}

void ReplayedTerminal::moveByControl(char byte) {
    // The writer never moves from a cursor waiting to wrap but by placing it.
    EXPECT_FALSE(pendingWrap_) << "control character " << static_cast<int>(byte)
                               << " while the cursor waits to wrap";
    pendingWrap_ = false;
    if (byte == '\r') {
        column_ = 0;
    } else if (byte == '\b') {
        column_ = std::max(column_ - 1, 0);
    } else if (row_ + 1 < rows_) {
        // A line feed keeps the column; just the carriage return goes back to the first.
        ++row_;
    } else {
        scrollUp();
    }
}

void ReplayedTerminal::scrollUp() {
    ++scrolls_;
    // One row goes at the top and one comes at the bottom, so the number of rows holds and row_
    // stays valid without a change.
    cells_.erase(cells_.begin());
    cells_.emplace_back(static_cast<std::size_t>(columns_), blank());
}

// toColumn is not included, and the cursor does not move.
void ReplayedTerminal::erase(int row, int fromColumn, int toColumn) {
    for (int column = fromColumn; column < toColumn; ++column) {
        cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = blank();
    }
}

void ReplayedTerminal::control(char final, const std::string& parameters, const std::string& text) {
    const std::vector<std::string> numbers = parametersOf(parameters);
    const auto placed = [&](int row, int column) {
        EXPECT_TRUE(row >= 0 && row < rows_ && column >= 0 && column < columns_)
            << text << " is outside the terminal of " << columns_ << "x" << rows_;
        // A position outside is a test failure, but the cursor is still brought back inside,
        // because put() and erase() index the cells without a check.
        row_ = std::clamp(row, 0, rows_ - 1);
        column_ = std::clamp(column, 0, columns_ - 1);
        pendingWrap_ = false;
    };
    switch (final) {
        case 'H':
            ASSERT_LE(numbers.size(), 2u) << text;
            // Controls count from 1 and the cells from 0: "2;5" places the cursor at row 1, column
            // 4, and a missing number means the first row or column.
            placed(numberOr(numbers[0], 1) - 1,
                   numbers.size() > 1 ? numberOr(numbers[1], 1) - 1 : 0);
            return;
        case 'G':
            placed(row_, numberOr(numbers[0], 1) - 1);
            return;
        case 'B':
            // Relative moves go through the same check, so running past an edge is a failure here
            // too, not a silent stop.
            placed(row_ + numberOr(numbers[0], 1), column_);
            return;
        case 'C':
            placed(row_, column_ + numberOr(numbers[0], 1));
            return;
        case 'd':
            placed(numberOr(numbers[0], 1) - 1, column_);
            return;
        case 'K':
            ASSERT_EQ(numberOr(numbers[0], 0), 0) << text;
            erase(row_, column_, columns_);
            pendingWrap_ = false;
            return;
        case 'J': {
            const int kind = numberOr(numbers[0], 0);
            ASSERT_TRUE(kind == 0 || kind == 2) << text;
            // Kind 2 clears every row. Kind 0 starts at the cursor: from row 3, column 10, it
            // clears row 3 from column 10 on and the rows below it from column 0. The cursor stays
            // in both cases.
            for (int row = kind == 2 ? 0 : row_; row < rows_; ++row) {
                erase(row, kind == 0 && row == row_ ? column_ : 0, columns_);
            }
            pendingWrap_ = false;
            return;
        }
        case 'm':
            attributes(parameters, text);
            return;
        default:
            ADD_FAILURE() << "unknown control " << text;
    }
}

void ReplayedTerminal::attributes(const std::string& parameters, const std::string& text) {
    const std::vector<std::string> groups = parametersOf(parameters);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        std::vector<int> parts = partsOf(groups[i]);
        // An empty parameter means 0, so ESC [ m resets everything.
        const int code = parts[0] < 0 ? 0 : parts[0];
        if (code == 38 || code == 48) {
            // An extended colour: its parts after ':' in this parameter, or
            // the parameters after it.
            if (parts.size() == 1 && i + 1 < groups.size()) {
                parts.push_back(numberOr(groups[++i], -1));
                // The second number tells how many belong together: "38;5;12" has 3 and
                // "38;2;85;255;85" has 5. Advancing i over them keeps the 12 or the 85 from being
                // read as attributes of their own. If the list ends early, the count is short and
                // the size checks below reject it.
                const std::size_t wanted = parts[1] == 5 ? 3 : 5;
                while (i + 1 < groups.size() && parts.size() < wanted) {
                    parts.push_back(numberOr(groups[++i], -1));
                }
            } else if (parts.size() == 6 && parts[1] == 2) {
                // "38:2:<colour space>:r:g:b": the colour space is left out.
                parts.erase(parts.begin() + 2);
            }
            ShownColour colour;
            if (parts.size() == 3 && parts[1] == 5) {
                colour = ShownColour::palette(parts[2]);
            } else if (parts.size() == 5 && parts[1] == 2) {
                // Red, green and blue are packed into one number: 85, 255, 85 becomes 0x55FF55,
                // which describe() prints as "#55FF55".
                colour = ShownColour::rgb(parts[2] << 16 | parts[3] << 8 | parts[4]);
            } else {
                ADD_FAILURE() << "an extended colour the terminal does not know: " << text;
                return;
            }
            (code == 38 ? foreground_ : background_) = colour;
        } else if (code == 0) {
            foreground_ = background_ = ShownColour::own();
            bold_ = false;
        } else if (code == 1) {
            bold_ = true;
        } else if (code == 10) {
            // The primary font.
        } else if (code == 22) {
            bold_ = false;
        } else if (code >= 30 && code <= 37) {
            foreground_ = ShownColour::palette(code - 30);
        } else if (code >= 90 && code <= 97) {
            // The bright colours follow the eight normal ones in the palette: 91 gives 91 - 90 + 8
            // = 9.
            foreground_ = ShownColour::palette(code - 90 + brightColours);
        } else if (code >= 40 && code <= 47) {
            background_ = ShownColour::palette(code - 40);
        } else if (code >= 100 && code <= 107) {
            background_ = ShownColour::palette(code - 100 + brightColours);
        } else if (code == 39) {
            foreground_ = ShownColour::own();
        } else if (code == 49) {
            background_ = ShownColour::own();
        } else {
            ADD_FAILURE() << "unknown attribute " << code << " in " << text;
        }
    }
}

}  // namespace varno
