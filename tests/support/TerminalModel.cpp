/*
 * Emulates a terminal in memory, so that tests can look at what a stream of output bytes would
 * show. feed takes the bytes one at a time through a state machine that survives between calls,
 * and passes finished characters, control bytes and sequences to handlers that change the grid,
 * the cursor and the pen. The pen holds the colours and attributes given to each glyph as it is
 * printed. The traits choose between the ways terminals differ at the margins, in erasing and in
 * moving while bold. Input the model does not accept is noted as a problem and reading goes on.
 * Rows and columns count from 0 here but from 1 in the sequences.
 */
#include "support/TerminalModel.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace varno::testing {

namespace {

constexpr char escapeByte = '\x1b';
constexpr int tabWidth = 8;
// Only the first problems are kept, since one bad sequence can set off a long run of further ones.
constexpr std::size_t problemsKept = 20;
// Distance from a normal colour to its bright form in the palette: code 31 gives colour 1, code 91
// gives 91 - 90 + 8 = 9.
constexpr int brightColours = 8;

// Makes bytes readable in a problem's text: ESC becomes \E and a bell \x07. Bytes from 0x20 up,
// UTF-8 included, pass unchanged; the comparison is unsigned because a signed char would make the
// UTF-8 bytes negative and so count them as control bytes.
std::string visible(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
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

// Keeps empty parts, because an empty parameter has a meaning: "1;" gives "1" and "". The result
// has at least one part even for empty text, and the callers rely on this when they read element 0
// without a check.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) {
        parts.push_back(part);
    }
    // getline yields nothing for empty text or after a final separator, so that last empty part is
    // added by hand.
    if (text.empty() || text.back() == separator) {
        parts.emplace_back();
    }
    return parts;
}

// The number of a parameter or part, `absent` where it is empty.
int numberOr(const std::string& text, int absent) {
    if (text.empty()) {
        return absent;
    }
    int number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            // Text that is not a number gets -2, which differs from both values the callers pass
            // for an empty part, 0 and -1.
            return -2;
        }
        number = std::min(number * 10 + (c - '0'), 1 << 28);
    }
    return number;
}

}  // namespace

// A palette colour reads as its decimal index and an RGB colour as six hex digits, so 0x00FF00
// reads "#00FF00" with its leading zeros.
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

// Bold is spelled out. If any other attribute is set, the number shown is the whole mask, with the
// bold bit still in it.
std::string describe(const ShownCell& cell) {
    return "'" + cell.glyph + "' in " + describe(cell.foreground) + " on " +
           describe(cell.background) + (cell.bold() ? ", bold" : "") +
           (cell.attributes & ~attribute::bold ? ", attributes " + std::to_string(cell.attributes)
                                               : "");
}

// The row counts from 0, unlike the rows of the console helpers. A glyph can be several UTF-8
// bytes long, so a byte offset in the result is not always a column.
std::string ShownScreen::rowText(int row) const {
    std::string text;
    for (const ShownCell& cell : cells[static_cast<std::size_t>(row)]) {
        text += cell.glyph;
    }
    return text;
}

TerminalModel::TerminalModel(int rows, int columns, TerminalTraits traits) : traits_(traits) {
    resize(rows, columns);
}

// Resizes the saved main screen along with the live one, so that leaving the alternate screen
// brings back a grid of the current size. Cells are cut or added at the right and bottom without
// reflowing text, and the scroll region becomes the whole screen again. Both sizes must be at
// least 1, or the cursor would land on -1.
void TerminalModel::resize(int rows, int columns) {
    for (ShownScreen* screen : {&screen_, &savedMain_}) {
        screen->cells.resize(static_cast<std::size_t>(rows));
        for (auto& row : screen->cells) {
            row.resize(static_cast<std::size_t>(columns));
        }
        screen->cursorRow = std::min(screen->cursorRow, rows - 1);
        screen->cursorColumn = std::min(screen->cursorColumn, columns - 1);
    }
    top_ = 0;
    bottom_ = rows - 1;
    wrapPending_ = false;
}

void TerminalModel::problem(std::string what) {
    if (problems_.size() < problemsKept) {
        problems_.push_back(std::move(what));
    }
}

ShownCell& TerminalModel::at(int row, int column) {
    return screen_.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// A missing parameter and a 0 both give the fallback, so "ESC [ A" and "ESC [ 0 A" each move up
// one row. Sequences in which 0 is a choice of its own, such as J and K, read parameters_
// directly.
int TerminalModel::parameter(std::size_t index, int fallback) const {
    return index < parameters_.size() && parameters_[index] > 0 ? parameters_[index] : fallback;
}

// The cell that erasing and scrolling leave behind. On a terminal that erases in colour it takes
// the pen's background, but not its foreground or attributes.
ShownCell TerminalModel::blank() const {
    ShownCell cell;
    if (traits_.erasesInColour) {
        cell.background = pen_.background;
    }
    return cell;
}

// The phase, the collected sequence and a half-read UTF-8 character are members, so a sequence may
// be split between two calls at any byte.
void TerminalModel::feed(std::string_view bytes) {
    for (const char byte : bytes) {
        const auto unsignedByte = static_cast<unsigned char>(byte);
        switch (phase_) {
            case Phase::Ground:
                // utf8Left_ counts the continuation bytes still due. For E2 94 80 the first byte
                // sets it to 2, the second lowers it to 1, and the third brings it to 0 and prints
                // the glyph.
                if (utf8Left_ > 0) {
                    if ((unsignedByte & 0xC0) == 0x80) {
                        utf8_.push_back(byte);
                        if (--utf8Left_ == 0) {
                            printable(utf8_);
                        }
                        continue;
                    }
                    // The unfinished character is dropped, but the byte that broke it is still
                    // handled below as the start of something new.
                    problem("a broken UTF-8 character");
                    utf8Left_ = 0;
                }
                if (byte == escapeByte) {
                    phase_ = Phase::Escape;
                    sequence_.assign(1, byte);
                } else if (unsignedByte < 0x20 || unsignedByte == 0x7F) {
                    control(byte);
                } else if (unsignedByte < 0x80) {
                    printable(std::string(1, byte));
                } else if ((unsignedByte & 0xE0) == 0xC0 || (unsignedByte & 0xF0) == 0xE0 ||
                           (unsignedByte & 0xF8) == 0xF0) {
                    utf8_.assign(1, byte);
                    utf8Left_ = unsignedByte >= 0xF0 ? 3 : unsignedByte >= 0xE0 ? 2 : 1;
                } else {
                    problem("a byte that starts no UTF-8 character");
                }
                break;
            case Phase::Escape:
                // sequence_ collects the bytes from ESC on, both for the handlers to parse and for
                // the problem texts to quote.
                sequence_.push_back(byte);
                if (byte == '[') {
                    phase_ = Phase::ControlSequence;
                } else if (byte == ']') {
                    phase_ = Phase::OperatingCommand;
                } else if (byte == '(' || byte == ')' || byte == '*' || byte == '+') {
                    phase_ = Phase::Charset;
                } else {
                    phase_ = Phase::Ground;
                    escape(byte);
                }
                break;
            case Phase::Charset:
                // Only the ASCII set (part of some sgr0 strings): the
                // characters come as UTF-8.
                if (byte != 'B') {
                    problem("character set " + visible(sequence_ + byte));
                }
                phase_ = Phase::Ground;
                break;
            case Phase::ControlSequence:
                sequence_.push_back(byte);
                // A byte from 0x40 to 0x7E is the final one and names the command. It is already
                // in sequence_, so controlSequence can count on a body that is not empty.
                if (unsignedByte >= 0x40 && unsignedByte <= 0x7E) {
                    phase_ = Phase::Ground;
                    controlSequence();
                } else if (unsignedByte < 0x20) {
                    problem("an unended control sequence " + visible(sequence_));
                    phase_ = Phase::Ground;
                }
                break;
            case Phase::OperatingCommand:
                // The command ends with a bell or with ESC and a backslash. Neither ending is
                // stored, so operatingCommand can compare the text as a whole.
                if (byte == '\a') {
                    phase_ = Phase::Ground;
                    operatingCommand();
                } else if (byte == escapeByte) {
                    phase_ = Phase::OscEscape;
                } else {
                    sequence_.push_back(byte);
                }
                break;
            case Phase::OscEscape:
                phase_ = byte == '\\' ? Phase::Ground : Phase::OperatingCommand;
                if (phase_ == Phase::Ground) {
                    operatingCommand();
                }
                break;
        }
    }
}

// Writes a glyph and advances the cursor. With waitsToWrap, a glyph in the last column leaves the
// cursor there and only sets wrapPending_; the next glyph does the wrap. On 80 columns the 80th
// glyph goes to column 79, and the 81st first moves to column 0 of the next row. This is how a row
// can be filled to its end without scrolling the screen.
void TerminalModel::printable(std::string glyph) {
    if (wrapPending_) {
        if (traits_.strictEdges) {
            problem("a character after the last column wraps to the next row");
        }
        if (autoWrap_) {
            screen_.cursorColumn = 0;
            lineFeed();
        }
    }
    wrapPending_ = false;
    // The cell takes the pen's colours and attributes as they are now; later changes of the pen do
    // not touch it.
    ShownCell cell = pen_;
    cell.glyph = glyph;
    at(screen_.cursorRow, screen_.cursorColumn) = cell;
    // Kept for the repeat sequence, final byte b.
    lastGlyph_ = std::move(glyph);
    if (screen_.cursorColumn + 1 < columns()) {
        ++screen_.cursorColumn;
    } else if (!traits_.autoMargins || !autoWrap_) {
        // The cursor stays on the last column.
    } else if (traits_.waitsToWrap) {
        // The cursor is still on the last column. Any move through moved() cancels the wrap.
        wrapPending_ = true;
    } else {
        screen_.cursorColumn = 0;
        lineFeed();
    }
}

// Shared end of cursor moves: it cancels a waiting wrap and reports a move made in bold on a
// terminal whose traits do not allow that. Printing along a row does not come through here, but a
// wrap does, by way of lineFeed.
void TerminalModel::moved() {
    if (!traits_.movesInBold && pen_.bold()) {
        problem("the cursor moved in bold");
    }
    wrapPending_ = false;
}

void TerminalModel::control(char byte) {
    // After a glyph in the last column, terminals can disagree on where the cursor is, so a move
    // counted from it has no dependable result. Strict edges report it.
    const bool relative = byte == '\r' || byte == '\n' || byte == '\b';
    if (relative && wrapPending_ && traits_.strictEdges) {
        problem("control character " + visible(std::string(1, byte)) +
                " while the cursor waits to wrap");
    }
    switch (byte) {
        case '\r':
            screen_.cursorColumn = 0;
            moved();
            break;
        case '\n':
        case '\v':
        case '\f':
            lineFeed();
            break;
        case '\b':
            if (screen_.cursorColumn > 0) {
                --screen_.cursorColumn;
            } else if (traits_.strictEdges) {
                problem("a backspace in the first column");
            }
            moved();
            break;
        case '\t':
            // Goes to the next multiple of 8, held at the last column: column 10 gives 10 / 8 * 8
            // + 8 = 16, and on 80 columns column 75 gives 80, cut to 79.
            screen_.cursorColumn =
                std::min(columns() - 1, screen_.cursorColumn / tabWidth * tabWidth + tabWidth);
            break;
        case '\a':
        case '\0':    // padding
        case '\x0f':  // shift in: the G0 character set, part of some sgr0 strings
            break;
        default:
            problem("control byte " + visible(std::string(1, byte)));
    }
}

// Moves down in the same column; going to the row's start takes a separate carriage return. Only
// the bottom row of the scroll region scrolls. On the last row of the screen below the region, the
// cursor stays where it is.
void TerminalModel::lineFeed() {
    moved();
    if (screen_.cursorRow == bottom_) {
        scrollUp(1);
    } else if (screen_.cursorRow + 1 < rows()) {
        ++screen_.cursorRow;
    }
}

// Moves the rows of the region up and counts each line in scrolls_. Erasing row top_ shifts the
// later rows down by one index, so inserting at bottom_ puts the blank row back at the region's
// end: with region 2 to 5, old row 5 becomes 4, the blank becomes 5 and row 6 keeps its place.
void TerminalModel::scrollUp(int count) {
    for (int n = 0; n < count; ++n) {
        ++scrolls_;
        auto& cells = screen_.cells;
        cells.erase(cells.begin() + top_);
        cells.insert(cells.begin() + bottom_,
                     std::vector<ShownCell>(static_cast<std::size_t>(columns()), blank()));
    }
}

// The mirror of scrollUp: the bottom row of the region is lost and a blank one enters at its top.
// It does not add to scrolls_.
void TerminalModel::scrollDown(int count) {
    for (int n = 0; n < count; ++n) {
        auto& cells = screen_.cells;
        cells.erase(cells.begin() + bottom_);
        cells.insert(cells.begin() + top_,
                     std::vector<ShownCell>(static_cast<std::size_t>(columns()), blank()));
    }
}

// Blanks the columns from `from` up to but not including `to`, clipped to the row's width, so
// callers may pass a count that runs past the edge. The row is not checked and must lie in the
// grid.
void TerminalModel::erase(int row, int from, int to) {
    for (int column = std::max(from, 0); column < std::min(to, columns()); ++column) {
        at(row, column) = blank();
    }
}

// Takes a position counted from 0 and clamps it into the grid; strict edges also report a target
// outside it. `relative` marks moves counted from the current position, and it has to be tested
// against wrapPending_ before moved() clears that.
void TerminalModel::placeCursor(int row, int column, bool relative) {
    if ((row < 0 || row >= rows() || column < 0 || column >= columns()) && traits_.strictEdges) {
        problem(visible(sequence_) + " moves outside the terminal of " + std::to_string(columns()) +
                "x" + std::to_string(rows()));
    }
    if (relative && wrapPending_ && traits_.strictEdges) {
        problem("a relative move " + visible(sequence_) + " while the cursor waits to wrap");
    }
    screen_.cursorRow = std::clamp(row, 0, rows() - 1);
    screen_.cursorColumn = std::clamp(column, 0, columns() - 1);
    moved();
}

void TerminalModel::escape(char final) {
    switch (final) {
        // Only the position is saved, not the pen. The same two fields serve the sequences s and u
        // and mode 1049, so the latest save wins.
        case '7':
            savedRow_ = screen_.cursorRow;
            savedColumn_ = screen_.cursorColumn;
            break;
        case '8':
            placeCursor(savedRow_, savedColumn_, false);
            break;
        case '=':
        case '>':
            break;  // keypad modes
        case 'M':
            // The reverse of a line feed: on the region's top row the region scrolls down,
            // elsewhere the cursor goes up one row.
            if (screen_.cursorRow == top_) {
                scrollDown(1);
            } else {
                placeCursor(screen_.cursorRow - 1, screen_.cursorColumn, true);
            }
            break;
        case 'D':
            lineFeed();
            break;
        case 'E':
            screen_.cursorColumn = 0;
            lineFeed();
            break;
        default:
            problem("escape " + visible(sequence_));
    }
}

void TerminalModel::operatingCommand() {
    // sequence_ is ESC ] and the command's text.
    const std::string text = sequence_.substr(2);
    // rfind with position 0 tests for a prefix. "12;#ffffff" stores "#ffffff" as the cursor's
    // colour, and "112" clears it.
    if (text.rfind("12;", 0) == 0) {
        cursorLook_.colour = text.substr(3);
    } else if (text == "112") {
        cursorLook_.colour.clear();
    }
    // Titles and palette resets: nothing a cell shows.
}

void TerminalModel::controlSequence() {
    // ESC [ prefix parameters intermediates final
    std::string body = sequence_.substr(2);
    // The body is taken apart from both ends. For "ESC [ 2 SP q" the final is q, the intermediate
    // is the space, and "2" remains as the parameters.
    const char final = body.back();
    body.pop_back();
    char prefix = 0;
    if (!body.empty() && (body.front() == '?' || body.front() == '>' || body.front() == '=' ||
                          body.front() == '<')) {
        prefix = body.front();
        body.erase(0, 1);
    }
    std::string intermediates;
    while (!body.empty() && body.back() >= 0x20 && body.back() <= 0x2F) {
        intermediates.insert(intermediates.begin(), body.back());
        body.pop_back();
    }
    // Graphic renditions go their own way because their parameters may hold parts joined by ':',
    // which the number check below would refuse.
    if (final == 'm' && prefix == 0 && intermediates.empty()) {
        selectGraphicRendition(body);
        return;
    }
    parameters_.clear();
    for (const std::string& part : split(body, ';')) {
        // An empty parameter becomes 0, which parameter() then turns into the default of the
        // command at hand.
        const int number = numberOr(part, 0);
        if (number < 0) {
            problem("control sequence " + visible(sequence_));
            return;
        }
        parameters_.push_back(number);
    }
    if (intermediates == " " && final == 'q' && prefix == 0) {
        cursorLook_.shape = parameters_[0];
        return;
    }
    if (!intermediates.empty() || (prefix != 0 && final != 'h' && final != 'l')) {
        problem("control sequence " + visible(sequence_));
        return;
    }
    const int row = screen_.cursorRow;
    const int column = screen_.cursorColumn;
    switch (final) {
        case 'A':
            // An upward move is held at row 0 before placeCursor sees it, so going too far up is
            // not reported, while too far down or sideways is under strict edges.
            placeCursor(std::max(row - parameter(0, 1), 0), column, true);
            break;
        case 'B':
        case 'e':
            placeCursor(row + parameter(0, 1), column, true);
            break;
        case 'C':
        case 'a':
            placeCursor(row, column + parameter(0, 1), true);
            break;
        case 'D':
            placeCursor(row, column - parameter(0, 1), true);
            break;
        case 'E':
            placeCursor(row + parameter(0, 1), 0, true);
            break;
        case 'F':
            placeCursor(row - parameter(0, 1), 0, true);
            break;
        case 'G':
        case '`':
            placeCursor(row, parameter(0, 1) - 1, false);
            break;
        case 'H':
        case 'f':
            if (parameters_.size() > 2) {
                problem("control sequence " + visible(sequence_));
            }
            // "ESC [ 5 ; 10 H" goes to row 4, column 9; with no parameters both default to 1, the
            // top left corner.
            placeCursor(parameter(0, 1) - 1, parameter(1, 1) - 1, false);
            break;
        case 'd':
            placeCursor(parameter(0, 1) - 1, column, false);
            break;
        case 'J': {
            const int mode = parameters_[0];
            if (mode == 0) {
                erase(row, column, columns());
                for (int r = row + 1; r < rows(); ++r) {
                    erase(r, 0, columns());
                }
            } else if (mode == 1) {
                for (int r = 0; r < row; ++r) {
                    erase(r, 0, columns());
                }
                // The part up to the cursor includes the cursor's own cell, hence column + 1.
                erase(row, 0, column + 1);
            } else if (mode == 2 || mode == 3) {
                for (int r = 0; r < rows(); ++r) {
                    erase(r, 0, columns());
                }
            } else {
                problem("control sequence " + visible(sequence_));
            }
            wrapPending_ = false;
            break;
        }
        case 'K': {
            const int mode = parameters_[0];
            if (mode > 2) {
                problem("control sequence " + visible(sequence_));
            }
            // Mode 0 erases from the cursor to the end of the row, mode 1 from the start through
            // the cursor, mode 2 the whole row.
            erase(row, mode == 0 ? column : 0, mode == 1 ? column + 1 : columns());
            wrapPending_ = false;
            break;
        }
        case 'X':
            erase(row, column, column + parameter(0, 1));
            break;
        case '@':
        case 'P': {
            auto& cells = screen_.cells[static_cast<std::size_t>(row)];
            // The count is cut to the cells from the cursor to the row's end, as a larger one
            // would take the iterators below out of the row.
            const int count = std::min(parameter(0, 1), columns() - column);
            const auto first = cells.begin() + column;
            if (final == '@') {
                // Insertion turns the last cells round to the cursor and blanks them there. With
                // ABCDE, the cursor on B and a count of 2, the rotation gives ADEBC and the erase
                // A, two blanks, BC.
                std::rotate(first, cells.end() - count, cells.end());
                erase(row, column, column + count);
            } else {
                // Deletion turns the cells at the cursor round to the end and blanks them there:
                // the same row gives ADEBC again, then ADE and two blanks.
                std::rotate(first, first + count, cells.end());
                erase(row, columns() - count, columns());
            }
            break;
        }
        case 'L':
        case 'M': {
            if (row < top_ || row > bottom_) {
                break;
            }
            // Inserting and deleting lines is scrolling the part of the region from the cursor's
            // row down, so top_ is borrowed for the call and then put back. Deleted lines
            // therefore count in scrolls_ too.
            const int savedTop = top_;
            top_ = row;
            if (final == 'L') {
                scrollDown(parameter(0, 1));
            } else {
                scrollUp(parameter(0, 1));
            }
            top_ = savedTop;
            screen_.cursorColumn = 0;
            break;
        }
        case 'S':
            scrollUp(parameter(0, 1));
            break;
        case 'T':
            scrollDown(parameter(0, 1));
            break;
        case 'b':
            // Repeats go through printable, so they wrap and follow the traits as typed characters
            // do.
            for (int n = parameter(0, 1); n > 0; --n) {
                printable(lastGlyph_);
            }
            break;
        case 'r':
            // "ESC [ 3 ; 20 r" sets rows 2 to 19 as the region. A missing bottom means the last
            // row, and the cursor goes to the top left corner of the screen.
            top_ = parameter(0, 1) - 1;
            bottom_ = std::min(parameter(1, rows()), rows()) - 1;
            placeCursor(0, 0, false);
            break;
        case 'h':
        case 'l':
            if (prefix == '?') {
                setModes(final == 'h');
            } else if (prefix != 0) {
                problem("control sequence " + visible(sequence_));
            } else {
                for (const int mode : parameters_) {
                    // Insert mode would move cells as this model does not.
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
            placeCursor(savedRow_, savedColumn_, false);
            break;
        case 't':  // window size and title stack
        case 'n':  // status reports
        case 'c':  // device attributes
            break;
        default:
            problem("control sequence " + visible(sequence_));
    }
}

void TerminalModel::setModes(bool on) {
    for (const int mode : parameters_) {
        switch (mode) {
            case 7:
                autoWrap_ = on;
                break;
            case 47:
            case 1047:
            case 1049:
                // alternate_ guards both directions: switching on twice would otherwise overwrite
                // the saved main screen with the alternate one, and switching off twice would
                // restore a stale copy.
                if (on && !alternate_) {
                    if (mode == 1049) {
                        savedRow_ = screen_.cursorRow;
                        savedColumn_ = screen_.cursorColumn;
                    }
                    // The main screen is copied away with its cursor, and screen_ goes on as the
                    // alternate one. Its cells are blanked but the cursor keeps its position.
                    savedMain_ = screen_;
                    alternate_ = true;
                    for (int r = 0; r < rows(); ++r) {
                        erase(r, 0, columns());
                    }
                } else if (!on && alternate_) {
                    screen_ = savedMain_;
                    alternate_ = false;
                    if (mode == 1049) {
                        placeCursor(savedRow_, savedColumn_, false);
                    }
                }
                break;
            default:
                break;  // cursor keys, cursor blink and visibility, meta key
        }
    }
}

// Applies the codes to the pen from left to right, so a later one overrides an earlier one. Groups
// are split at ';' and then at ':'. An extended colour can use up several groups, which is why the
// loop index also moves inside the body.
void TerminalModel::selectGraphicRendition(const std::string& parameters) {
    const std::vector<std::string> groups = split(parameters, ';');
    for (std::size_t i = 0; i < groups.size(); ++i) {
        std::vector<int> parts;
        for (const std::string& part : split(groups[i], ':')) {
            // An empty part is -1 rather than 0, so that a colour with a missing component fails
            // the range test below instead of passing as 0.
            parts.push_back(numberOr(part, -1));
        }
        // An empty first part counts as code 0, so "ESC [ m" resets the pen.
        const int code = parts[0] < 0 ? 0 : parts[0];
        if (code == 38 || code == 48) {
            // An extended colour: its parts after ':' in this parameter, or
            // the parameters after it.
            if (parts.size() == 1 && i + 1 < groups.size()) {
                parts.push_back(numberOr(groups[++i], -1));
                // The second part tells how many parts to collect: 5 is a palette index, 3 parts
                // in all, and otherwise 5 parts are taken. "38;5;208;1" uses three groups for
                // colour 208 and leaves the 1 to be read as bold.
                const std::size_t wanted = parts[1] == 5 ? 3 : 5;
                while (i + 1 < groups.size() && parts.size() < wanted) {
                    parts.push_back(numberOr(groups[++i], -1));
                }
            } else if (parts.size() == 6 && parts[1] == 2) {
                // "38:2:<colour space>:r:g:b": the colour space is left out.
                parts.erase(parts.begin() + 2);
            }
            ShownColour colour;
            const auto byte = [](int value) { return value >= 0 && value <= 255; };
            if (parts.size() == 3 && parts[1] == 5 && byte(parts[2])) {
                colour = ShownColour::palette(parts[2]);
            } else if (parts.size() == 5 && parts[1] == 2 && byte(parts[2]) && byte(parts[3]) &&
                       byte(parts[4])) {
                // Packs the components as 0xRRGGBB: 255, 128, 0 becomes 0xFF8000.
                colour = ShownColour::rgb(parts[2] << 16 | parts[3] << 8 | parts[4]);
            } else {
                // The rest of the sequence is given up as well, since it is not known where the
                // colour ends and the next code begins.
                problem("an extended colour the terminal does not know: " + visible(sequence_));
                return;
            }
            (code == 38 ? pen_.foreground : pen_.background) = colour;
            continue;
        }
        if (parts.size() != 1) {
            problem("graphic rendition " + visible(sequence_));
            continue;
        }
        if (code == 0) {
            pen_ = ShownCell{};
        } else if (code == 1) {
            // Bold is kept as an attribute only and does not turn colours 0 to 7 into their bright
            // forms.
            pen_.attributes |= attribute::bold;
        } else if (code == 2) {
            pen_.attributes |= attribute::dim;
        } else if (code == 4) {
            pen_.attributes |= attribute::underline;
        } else if (code == 5) {
            pen_.attributes |= attribute::blink;
        } else if (code == 7) {
            pen_.attributes |= attribute::reverse;
        } else if (code == 8) {
            pen_.attributes |= attribute::hidden;
        } else if (code == 10) {
            // The primary font.
        } else if (code == 22) {
            // Code 22 ends bold and dim together. The cast is needed because ~ works on an int,
            // while the mask is a single byte.
            pen_.attributes &= static_cast<std::uint8_t>(~(attribute::bold | attribute::dim));
        } else if (code == 24) {
            pen_.attributes &= static_cast<std::uint8_t>(~attribute::underline);
        } else if (code == 25) {
            pen_.attributes &= static_cast<std::uint8_t>(~attribute::blink);
        } else if (code == 27) {
            pen_.attributes &= static_cast<std::uint8_t>(~attribute::reverse);
        } else if (code == 28) {
            pen_.attributes &= static_cast<std::uint8_t>(~attribute::hidden);
        } else if (code >= 30 && code <= 37) {
            pen_.foreground = ShownColour::palette(code - 30);
        } else if (code >= 90 && code <= 97) {
            pen_.foreground = ShownColour::palette(code - 90 + brightColours);
        } else if (code >= 40 && code <= 47) {
            pen_.background = ShownColour::palette(code - 40);
        } else if (code >= 100 && code <= 107) {
            pen_.background = ShownColour::palette(code - 100 + brightColours);
        } else if (code == 39) {
            // Codes 39 and 49 go back to the terminal's own colours and leave the attributes
            // alone, unlike code 0.
            pen_.foreground = ShownColour::own();
        } else if (code == 49) {
            pen_.background = ShownColour::own();
        } else {
            problem("graphic rendition " + std::to_string(code) + " in " + visible(sequence_));
        }
    }
}

}  // namespace varno::testing
