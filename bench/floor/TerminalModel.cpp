/*
 * Models a terminal as far as its cells and cursor go, by running output bytes through a state
 * machine. Printable characters are written with the current pen, which the colour and attribute
 * sequences change, while completed escape and control sequences move the cursor or erase and
 * shift cells. Bytes and sequences the model does not handle are noted as problems and replay goes
 * on. All state, even a half-read character or sequence, lasts between calls to feed, so output
 * may be split anywhere but must be fed in order.
 */
#include "TerminalModel.h"

#include <algorithm>
#include <cstdio>

namespace varno::bench {

namespace {

constexpr char escapeByte = '\x1b';
constexpr int tabWidth = 8;
// Bounds the list, so that output the model cannot follow does not fill it with messages without
// end.
constexpr std::size_t problemsKept = 20;

// The lead byte tells the length and each following byte carries six bits: U+2550 becomes E2 95
// 90.
void appendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        text.push_back(static_cast<char>(0xC0 | c >> 6));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | c >> 12));
        text.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | c >> 18));
        text.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Makes a sequence readable in a problem message: the escape byte becomes \E and a line feed \x0a.
// Bytes from 0x20 up pass unchanged, so UTF-8 text stays as it is.
std::string visible(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        if (c == escapeByte) {
            text += "\\E";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(c));
            text += code;
        } else {
            text.push_back(c);
        }
    }
    return text;
}

}  // namespace

// The row counts from 1 and must lie on the screen, as it is not checked.
std::string ShownScreen::rowText(int row) const {
    std::string text;
    for (const ShownCell& cell : cells[static_cast<std::size_t>(row - 1)]) {
        appendUtf8(text, cell.glyph);
    }
    return text;
}

TerminalModel::TerminalModel() = default;

// The first problems are kept and later ones dropped, since an early misreading often causes those
// that follow.
void TerminalModel::problem(std::string what) {
    if (problems_.size() < problemsKept) {
        problems_.push_back(std::move(what));
    }
}

// A missing parameter and a 0 both give the fallback, so \E[A, \E[0A and \E[1A all move up one
// row. Erase modes, where 0 has its own meaning, read parameters_ directly instead.
int TerminalModel::parameter(std::size_t index, int fallback) const {
    return index < parameters_.size() && parameters_[index] > 0 ? parameters_[index] : fallback;
}

void TerminalModel::feed(std::string_view bytes) {
    for (const char byte : bytes) {
        const auto unsignedByte = static_cast<unsigned char>(byte);
        switch (phase_) {
            case Phase::Ground:
                // A character may be cut between two calls, so its bits gather in utf8Glyph_ until
                // utf8Left_ reaches 0. For E2 95 90 the value grows from 2 to 0x95 to 0x2550, and
                // only then is it printed.
                if (utf8Left_ > 0) {
                    if ((unsignedByte & 0xC0) != 0x80) {
                        problem("a broken UTF-8 character");
                        // The unfinished character is dropped, but this byte is not: it goes on to
                        // the tests below, so an escape that cuts a character short still starts
                        // its sequence.
                        utf8Left_ = 0;
                    } else {
                        utf8Glyph_ = utf8Glyph_ << 6 | (unsignedByte & 0x3F);
                        if (--utf8Left_ == 0) {
                            printable(utf8Glyph_);
                        }
                        continue;
                    }
                }
                if (byte == escapeByte) {
                    phase_ = Phase::Escape;
                    // sequence_ holds the raw bytes from the escape on. controlSequence and
                    // setMode rely on the bracket being at index 1 and the parameters starting at
                    // index 2.
                    sequence_.assign(1, byte);
                } else if (unsignedByte < 0x20 || unsignedByte == 0x7F) {
                    control(byte);
                } else if (unsignedByte < 0x80) {
                    printable(unsignedByte);
                } else if ((unsignedByte & 0xE0) == 0xC0) {
                    utf8Glyph_ = unsignedByte & 0x1F;
                    utf8Left_ = 1;
                } else if ((unsignedByte & 0xF0) == 0xE0) {
                    utf8Glyph_ = unsignedByte & 0x0F;
                    utf8Left_ = 2;
                } else if ((unsignedByte & 0xF8) == 0xF0) {
                    utf8Glyph_ = unsignedByte & 0x07;
                    utf8Left_ = 3;
                } else {
                    problem("a byte that starts no UTF-8 character");
                }
                break;
            case Phase::Escape:
                sequence_.push_back(byte);
                if (byte == '[') {
                    phase_ = Phase::ControlSequence;
                } else if (byte == ']') {
                    phase_ = Phase::OperatingCommand;
                } else if (byte == '(' || byte == ')' || byte == '*' || byte == '+') {
                    phase_ = Phase::Charset;
                } else {
                    // The phase goes back to Ground before the sequence is acted on, as these
                    // sequences are complete with this byte.
                    phase_ = Phase::Ground;
                    escape(byte);
                }
                break;
            case Phase::Charset:
                // Only the ASCII set: the program's glyphs are UTF-8.
                if (byte != 'B') {
                    problem("character set " + visible(sequence_ + byte));
                }
                phase_ = Phase::Ground;
                break;
            case Phase::ControlSequence:
                sequence_.push_back(byte);
                // A byte from 0x40 to 0x7E ends the sequence; parameters and intermediates lie
                // below that range and are only collected.
                if (unsignedByte >= 0x40 && unsignedByte <= 0x7E) {
                    phase_ = Phase::Ground;
                    controlSequence();
                }
                break;
            case Phase::OperatingCommand:
                // Colour palette resets and titles: nothing a cell shows.
                if (byte == '\a') {
                    phase_ = Phase::Ground;
                } else if (byte == escapeByte) {
                    phase_ = Phase::OscEscape;
                }
                break;
            // The command ends with a bell or with an escape and a backslash. After an escape,
            // another byte means that the command is still running.
            case Phase::OscEscape:
                phase_ = byte == '\\' ? Phase::Ground : Phase::OperatingCommand;
                break;
        }
    }
}

void TerminalModel::printable(char32_t glyph) {
    // Wrapping is put off until another glyph comes. A glyph in the last column leaves the cursor
    // there, so a full bottom row does not scroll by itself.
    if (wrapPending_ && autoWrap_) {
        screen_.cursorColumn = 1;
        lineFeed();
    }
    // With automatic wrap off the cursor stays in the last column, and each further glyph
    // overwrites the one there.
    wrapPending_ = false;
    ShownCell cell = pen_;
    cell.glyph = glyph;
    screen_.cells[static_cast<std::size_t>(screen_.cursorRow - 1)]
                 [static_cast<std::size_t>(screen_.cursorColumn - 1)] = cell;
    // Kept for the repeat sequence \E[b, which names no glyph of its own.
    lastGlyph_ = glyph;
    if (screen_.cursorColumn == ShownScreen::columns) {
        wrapPending_ = true;
    } else {
        ++screen_.cursorColumn;
    }
}

void TerminalModel::control(char byte) {
    switch (byte) {
        case '\r':
            // Returning to column 1 must also cancel a pending wrap, or the next glyph would land
            // one row too low.
            screen_.cursorColumn = 1;
            wrapPending_ = false;
            break;
        case '\n':
        case '\v':
        case '\f':
            lineFeed();
            break;
        case '\b':
            if (screen_.cursorColumn > 1) {
                --screen_.cursorColumn;
            }
            wrapPending_ = false;
            break;
        case '\t':
            // Stops are at columns 1, 9, 17 and so on. From column 10, 9 / 8 * 8 + 8 + 1 gives 17;
            // the last column is the limit.
            screen_.cursorColumn =
                std::min(ShownScreen::columns,
                         (screen_.cursorColumn - 1) / tabWidth * tabWidth + tabWidth + 1);
            break;
        case '\a':
        case '\0':
            break;
        default:
            problem("control byte " + visible(std::string(1, byte)));
    }
}

// Keeps the column, since going to column 1 is the carriage return's work. Only the bottom row of
// the scrolling region scrolls; below the region the cursor moves down until the last row of the
// screen and then stays.
void TerminalModel::lineFeed() {
    wrapPending_ = false;
    if (screen_.cursorRow == bottom_) {
        scrollUp(1);
    } else if (screen_.cursorRow < ShownScreen::rows) {
        ++screen_.cursorRow;
    }
}

// Moves the rows from top_ to bottom_ only; those outside stand still. The cursor is not moved,
// and the row that comes free is blanked in the pen's background.
void TerminalModel::scrollUp(int count) {
    for (int n = 0; n < count; ++n) {
        for (int row = top_; row < bottom_; ++row) {
            screen_.cells[static_cast<std::size_t>(row - 1)] =
                screen_.cells[static_cast<std::size_t>(row)];
        }
        erase(bottom_, 1, ShownScreen::columns);
    }
}

void TerminalModel::scrollDown(int count) {
    for (int n = 0; n < count; ++n) {
        // Runs from the bottom up so that each row is copied before it is overwritten.
        for (int row = bottom_; row > top_; --row) {
            screen_.cells[static_cast<std::size_t>(row - 1)] =
                screen_.cells[static_cast<std::size_t>(row - 2)];
        }
        erase(top_, 1, ShownScreen::columns);
    }
}

// Erased cells take the background of the pen (as xterm's do).
void TerminalModel::erase(int row, int from, int to) {
    // Attributes start afresh rather than coming from the pen, so erasing while underline is on
    // leaves no underlined blanks.
    ShownCell blank;
    blank.foreground = pen_.foreground;
    blank.background = pen_.background;
    // Both ends are included and columns are cut to the screen, so callers may pass a range that
    // runs past the edge. The row is not cut and must be valid.
    for (int column = std::max(from, 1); column <= std::min(to, ShownScreen::columns); ++column) {
        screen_.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] =
            blank;
    }
}

// Covers the whole screen whatever the scrolling region, and leaves the cursor where it is.
void TerminalModel::clearAll() {
    for (int row = 1; row <= ShownScreen::rows; ++row) {
        erase(row, 1, ShownScreen::columns);
    }
}

// Cuts the target to the screen, so callers can add or subtract distances without checking. A move
// also cancels a pending wrap, so the next glyph goes exactly to the target.
void TerminalModel::moveTo(int row, int column) {
    screen_.cursorRow = std::clamp(row, 1, ShownScreen::rows);
    screen_.cursorColumn = std::clamp(column, 1, ShownScreen::columns);
    wrapPending_ = false;
}

void TerminalModel::escape(char final) {
    switch (final) {
        case '7':
            // There is one saved position, shared with \E[s, \E[u and mode 1049, so the latest
            // save replaces the one before.
            savedRow_ = screen_.cursorRow;
            savedColumn_ = screen_.cursorColumn;
            break;
        case '8':
            moveTo(savedRow_, savedColumn_);
            break;
        case '=':
        case '>':
            break;  // keypad modes
        case 'M':
            // The reverse of a line feed: at the top of the region the rows move down, elsewhere
            // the cursor goes up a row and stops at row 1.
            if (screen_.cursorRow == top_) {
                scrollDown(1);
            } else {
                moveTo(screen_.cursorRow - 1, screen_.cursorColumn);
            }
            break;
        case 'D':
            lineFeed();
            break;
        case 'E':
            screen_.cursorColumn = 1;
            lineFeed();
            break;
        default:
            problem("escape " + visible(sequence_));
    }
}

// Splits the sequence into prefix, numbers and final byte, then acts on the final byte. For
// \E[12;5H the numbers are 12 and 5 and the final byte is H, which puts the cursor at row 12,
// column 5.
void TerminalModel::controlSequence() {
    // "\E[" parameters intermediates final
    const std::string_view body = std::string_view(sequence_).substr(2);
    const char final = body.back();
    std::string_view numbers = body.substr(0, body.size() - 1);
    char prefix = 0;
    if (!numbers.empty() && (numbers.front() == '?' || numbers.front() == '>' ||
                             numbers.front() == '=' || numbers.front() == '<')) {
        prefix = numbers.front();
        numbers.remove_prefix(1);
    }
    // Starting with one 0 means parameters_[0] exists even without numbers: \E[J reads as mode 0,
    // and \E[;5H gives 0 and 5, so its row falls back to 1.
    parameters_.assign(1, 0);
    for (const char c : numbers) {
        if (c >= '0' && c <= '9') {
            parameters_.back() = parameters_.back() * 10 + (c - '0');
        } else if (c == ';' || c == ':') {
            parameters_.push_back(0);
        } else {
            problem("control sequence " + visible(sequence_));
            // Nothing has been changed yet, so an unreadable sequence leaves the screen as it was.
            return;
        }
    }
    const int row = screen_.cursorRow;
    const int column = screen_.cursorColumn;
    // With a prefix, the same final byte can mean something else, so only the mode settings are
    // let through.
    if (prefix != 0 && final != 'h' && final != 'l') {
        problem("control sequence " + visible(sequence_));
        return;
    }
    switch (final) {
        case 'A':
            moveTo(std::max(row - parameter(0, 1), 1), column);
            break;
        case 'B':
        case 'e':
            moveTo(row + parameter(0, 1), column);
            break;
        case 'C':
        case 'a':
            moveTo(row, column + parameter(0, 1));
            break;
        case 'D':
            moveTo(row, column - parameter(0, 1));
            break;
        case 'E':
            moveTo(row + parameter(0, 1), 1);
            break;
        case 'F':
            moveTo(row - parameter(0, 1), 1);
            break;
        case 'G':
        case '`':
            moveTo(row, parameter(0, 1));
            break;
        case 'H':
        case 'f':
            moveTo(parameter(0, 1), parameter(1, 1));
            break;
        case 'd':
            moveTo(parameter(0, 1), column);
            break;
        case 'J': {
            // Mode 0 erases from the cursor to the end and mode 1 from the start to the cursor,
            // both including the cursor's cell. Other modes erase everything. The cursor stays in
            // place.
            const int mode = parameters_[0];
            if (mode == 0) {
                erase(row, column, ShownScreen::columns);
                for (int r = row + 1; r <= ShownScreen::rows; ++r) {
                    erase(r, 1, ShownScreen::columns);
                }
            } else if (mode == 1) {
                for (int r = 1; r < row; ++r) {
                    erase(r, 1, ShownScreen::columns);
                }
                erase(row, 1, column);
            } else {
                clearAll();
            }
            break;
        }
        case 'K': {
            const int mode = parameters_[0];
            // With the cursor at column 10, mode 0 erases from 10 to the last column, mode 1 from
            // 1 to 10, and another mode the whole row.
            erase(row, mode == 0 ? column : 1, mode == 1 ? column : ShownScreen::columns);
            wrapPending_ = false;
            break;
        }
        case 'X':
            // Blanks cells in place without moving the rest: a count of 3 at column 10 clears
            // columns 10 to 12.
            erase(row, column, column + parameter(0, 1) - 1);
            break;
        case '@':
        case 'P': {
            auto& cells = screen_.cells[static_cast<std::size_t>(row - 1)];
            // Limited to the cells from the cursor to the end of the row, which keeps the
            // rotations below inside the row.
            const int count = std::min(parameter(0, 1), ShownScreen::columns - column + 1);
            const auto first = cells.begin() + (column - 1);
            if (final == '@') {
                // If ABCDE runs from the cursor to the end and the count is 2, this gives DEABC.
                // The cells pushed off the end now lie at the cursor, and erasing them leaves two
                // blanks before ABC.
                std::rotate(first, cells.end() - count, cells.end());
                erase(row, column, column + count - 1);
            } else {
                // With the same ABCDE and count 2 this gives CDEAB, and erasing the last two cells
                // leaves CDE and two blanks.
                std::rotate(first, first + count, cells.end());
                erase(row, ShownScreen::columns - count + 1, ShownScreen::columns);
            }
            break;
        }
        case 'L':
        case 'M': {
            // Inserting and deleting lines works only inside the scrolling region; elsewhere it
            // has no effect.
            if (row < top_ || row > bottom_) {
                break;
            }
            const int savedTop = top_;
            // The region is made to begin at the cursor's row for a moment, so the ordinary
            // scrolling moves only the rows from there to bottom_. The old top must be put back,
            // or later scrolling would leave out the rows above.
            top_ = row;
            if (final == 'L') {
                scrollDown(parameter(0, 1));
            } else {
                scrollUp(parameter(0, 1));
            }
            top_ = savedTop;
            screen_.cursorColumn = 1;
            break;
        }
        case 'S':
            scrollUp(parameter(0, 1));
            break;
        case 'T':
            scrollDown(parameter(0, 1));
            break;
        case 'b':
            for (int n = parameter(0, 1); n > 0; --n) {
                // Goes through printable so that repeats wrap and scroll like typed glyphs and
                // take the present pen. A glyph followed by \E[4b fills five cells.
                printable(lastGlyph_);
            }
            break;
        case 'r':
            // Without numbers the region becomes the whole screen again. The cursor goes to the
            // top left corner in either case.
            top_ = parameter(0, 1);
            bottom_ = std::min(parameter(1, ShownScreen::rows), ShownScreen::rows);
            moveTo(1, 1);
            break;
        case 'm':
            selectGraphicRendition();
            break;
        case 'h':
        case 'l':
            if (prefix == '?' || prefix == 0) {
                // For a sequence without a prefix setMode returns at once; those modes are looked
                // at below.
                setMode(final == 'h');
            } else {
                problem("control sequence " + visible(sequence_));
            }
            if (prefix == 0) {
                // Turning insert mode off is accepted in silence, since the model is never in it.
                for (const int mode : parameters_) {
                    // Insert mode would move cells this model does not move.
                    if (mode == 4 && final == 'h') {
                        problem("insert mode");
                    }
                }
            }
            break;
        case 's':
            savedRow_ = row;
            savedColumn_ = column;
            break;
        case 'u':
            moveTo(savedRow_, savedColumn_);
            break;
        case 't':  // window title stack
        case 'n':  // status reports
        case 'c':  // device attributes
            break;
        default:
            problem("control sequence " + visible(sequence_));
    }
}

// Applies to every number in the sequence, so \E[?7;1049h sets both modes. Modes that change no
// cell are passed over without a problem.
void TerminalModel::setMode(bool on) {
    if (sequence_[2] != '?') {
        return;
    }
    for (const int mode : parameters_) {
        switch (mode) {
            case 7:
                autoWrap_ = on;
                break;
            case 47:
            case 1047:
            case 1049:
                // Acts only on a real change. A second switch on would otherwise save the
                // alternate screen over the main one, and a switch off without a switch on would
                // bring back a screen that was not saved.
                if (on && !alternate_) {
                    if (mode == 1049) {
                        savedRow_ = screen_.cursorRow;
                        savedColumn_ = screen_.cursorColumn;
                    }
                    // The copy holds the cells and the cursor, and must be taken before the
                    // clearing. The pen, the scrolling region and automatic wrap are not part of
                    // it and carry over between the two screens.
                    savedMain_ = screen_;
                    alternate_ = true;
                    clearAll();
                } else if (!on && alternate_) {
                    screen_ = savedMain_;
                    alternate_ = false;
                    if (mode == 1049) {
                        moveTo(savedRow_, savedColumn_);
                    }
                }
                break;
            default:
                break;  // cursor keys, cursor blink and visibility, meta key
        }
    }
}

// Works from left to right, so in \E[0;1;31m the reset comes first and bold and colour 1 are then
// added. A bare \E[m has the single parameter 0 and resets too.
void TerminalModel::selectGraphicRendition() {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        const int p = parameters_[i];
        if (p == 0) {
            pen_ = ShownCell{};
        } else if (p == 1) {
            pen_.attributes |= attribute::bold;
        } else if (p == 2) {
            pen_.attributes |= attribute::dim;
        } else if (p == 4) {
            pen_.attributes |= attribute::underline;
        } else if (p == 5) {
            pen_.attributes |= attribute::blink;
        } else if (p == 7) {
            pen_.attributes |= attribute::reverse;
        } else if (p == 8) {
            pen_.attributes |= attribute::hidden;
        } else if (p == 22) {
            // Bold and dim have no separate codes to end them, so 22 clears both.
            pen_.attributes &= static_cast<std::uint8_t>(~(attribute::bold | attribute::dim));
        } else if (p == 24) {
            pen_.attributes &= static_cast<std::uint8_t>(~attribute::underline);
        } else if (p == 25) {
            pen_.attributes &= static_cast<std::uint8_t>(~attribute::blink);
        } else if (p == 27) {
            pen_.attributes &= static_cast<std::uint8_t>(~attribute::reverse);
        } else if (p == 28) {
            pen_.attributes &= static_cast<std::uint8_t>(~attribute::hidden);
        } else if (p >= 30 && p <= 37) {
            pen_.foreground = static_cast<short>(p - 30);
        } else if (p >= 90 && p <= 97) {
            // The bright colours follow the first eight: 91 gives 9, the same value as 38;5;9, so
            // both ways of choosing a colour compare equal.
            pen_.foreground = static_cast<short>(p - 90 + 8);
        } else if (p >= 40 && p <= 47) {
            pen_.background = static_cast<short>(p - 40);
        } else if (p >= 100 && p <= 107) {
            pen_.background = static_cast<short>(p - 100 + 8);
        } else if (p == 39) {
            // -1 marks the terminal's default colour, apart from the palette numbers that start at
            // 0.
            pen_.foreground = -1;
        } else if (p == 49) {
            pen_.background = -1;
        } else if ((p == 38 || p == 48) && i + 2 < parameters_.size() && parameters_[i + 1] == 5) {
            (p == 38 ? pen_.foreground : pen_.background) = static_cast<short>(parameters_[i + 2]);
            // Skips the 5 and the colour number, which are not codes of their own here: in 38;5;4
            // they would otherwise turn on blink and underline.
            i += 2;
        } else {
            problem("graphic rendition " + visible(sequence_));
        }
    }
}

}  // namespace varno::bench
