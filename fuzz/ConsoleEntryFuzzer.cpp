// Entries typed into the console on the virtual platform, from any place on
// the screen, with any keys. After every key the grid's cursor stays on the
// screen; in a line entry the screen shows the editor's text from where the
// entry began, blanks where a longer text stood, and the cursor at the
// insertion point; the bell rings once for each refused key; the entry
// returns the editor's text.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "KeyScript.h"
#include "console/Console.h"
#include "console/LineEditor.h"
#include "platform/Failures.h"
#include "platform/KeyCodes.h"
#include "support/VirtualPlatform.h"

namespace {

using varno::Console;
using varno::EditResult;
using varno::Key;
using varno::LineEditor;
using varno::ScreenModel;
using varno::fuzz::quoted;
using varno::testing::ScriptExhausted;
using varno::testing::VirtualPlatform;

constexpr int lineWidth = varno::lineWidth;
// What the screen holds before the entries, so that a cell the echo left alone shows.
constexpr char filler = '.';

enum class Mode { LineEntry, PromptedText, PromptedNumber };

// The editor after each key of one entry, and what it said to each key.
struct EditorTrace {
    std::vector<std::string> texts;
    std::vector<std::size_t> points;
    std::vector<EditResult> results;
    // The longest the text has been up to each key: the cells the echo has drawn.
    std::vector<std::size_t> longest;
};

EditorTrace traceOf(const std::vector<Key>& keys) {
    EditorTrace trace;
    LineEditor editor;
    trace.texts.push_back(editor.text());
    trace.points.push_back(editor.insertionPoint());
    trace.longest.push_back(0);
    for (const Key key : keys) {
        trace.results.push_back(editor.feed(key));
        trace.texts.push_back(editor.text());
        trace.points.push_back(editor.insertionPoint());
        trace.longest.push_back(std::max(trace.longest.back(), editor.text().size()));
    }
    return trace;
}

std::string cursorText(int row, int column) {
    return "cursor at row " + std::to_string(row) + ", column " + std::to_string(column);
}

// One entry of the input and its checks.
class EntryCheck {
  public:
    EntryCheck(VirtualPlatform& vp, Console& console, std::vector<Key> keys)
        : vp_(vp), console_(console), keys_(std::move(keys)), trace_(traceOf(keys_)) {
        const ScreenModel& screen = console_.screen();
        row_ = screen.cursorRow();
        column_ = screen.cursorColumn();
        scrolls_ = static_cast<long>(screen.scrollCount());
        bells_ = vp_.speaker.bells.size();
        FUZZ_CHECK(vp_.keyboard.exhausted(), "keys were left from the entry before");
        for (const Key key : keys_) {
            // Each key comes a moment later, so the program waits, and shows
            // the screen, before every key.
            vp_.keyboard.wait(std::chrono::milliseconds(1)).key(key);
        }
        if (breaks()) {
            // The key that ends the program after "*Break*".
            vp_.keyboard.wait(std::chrono::milliseconds(1)).key(Key::character('x'));
        }
        scripted_ = vp_.keyboard.keysLeft();
    }

    bool breaks() const { return keys_.back().isBreak(); }
    // The keys the entry has taken so far.
    std::size_t taken() const { return scripted_ - vp_.keyboard.keysLeft(); }

    // The screen as the program shows it while it waits for the next key.
    void checkWhileWaiting(bool lineEntry) {
        checkCursorOnScreen();
        if (lineEntry) {
            checkEcho(std::min(taken(), keys_.size()));
        }
    }

    // After the entry ended with Enter: the text it returned.
    void checkReturned(const std::string& text) {
        checkCursorOnScreen();
        const std::string& expected = trace_.texts.back();
        FUZZ_CHECK(text == expected,
                   "entry returned " + quoted(text) + ", editor had " + quoted(expected));
        std::size_t refused = 0;
        for (EditResult result : trace_.results) {
            refused += result == EditResult::Bell ? 1 : 0;
        }
        FUZZ_CHECK(vp_.speaker.bells.size() - bells_ == refused,
                   std::to_string(vp_.speaker.bells.size() - bells_) + " bells for " +
                       std::to_string(refused) + " refused keys");
    }

    void checkCursorOnScreen() {
        ScreenModel& screen = console_.screen();
        const int row = screen.cursorRow();
        const int column = screen.cursorColumn();
        FUZZ_CHECK(row >= 1 && row <= varno::screenRows && column >= 1 &&
                       column <= ScreenModel::pendingWrapColumn,
                   cursorText(row, column));
        const varno::ScreenImage& image = screen.image();
        FUZZ_CHECK(image.cursorRow >= 1 && image.cursorRow <= varno::screenRows &&
                       image.cursorColumn >= 1 && image.cursorColumn <= varno::screenColumns,
                   "shown " + cursorText(image.cursorRow, image.cursorColumn));
    }

  private:
    // The echo of the text after `count` keys: the characters from where the
    // entry began, blanks after them where a longer text stood, and the cursor
    // before the character at the insertion point.
    void checkEcho(std::size_t count) {
        const ScreenModel& screen = console_.screen();
        const std::string& text = trace_.texts[count];
        const std::size_t point = trace_.points[count];
        const std::size_t longest = trace_.longest[count];
        const auto seen = [&] {
            return "after " + std::to_string(count) + " keys, text " + quoted(text) + " point " +
                   std::to_string(point) + ", entry from " + cursorText(row_, column_) + ", " +
                   cursorText(screen.cursorRow(), screen.cursorColumn());
        };
        if (column_ == ScreenModel::pendingWrapColumn && longest == 0) {
            // Nothing drawn yet: the cursor still stands where the entry began.
            FUZZ_CHECK(screen.cursorRow() == row_ && screen.cursorColumn() == column_, seen());
            return;
        }
        // Where the text starts now, after the window scrolled under it.
        const bool wrapped = column_ == ScreenModel::pendingWrapColumn;
        const long scrolled = static_cast<long>(screen.scrollCount()) - scrolls_;
        const int startRow = static_cast<int>(row_ + (wrapped ? 1 : 0) - scrolled);
        const int startColumn = wrapped ? 1 : column_;
        const auto cellAt = [&](std::size_t offset, int& r, int& c) {
            const std::size_t cells = static_cast<std::size_t>(startColumn - 1) + offset;
            r = startRow + static_cast<int>(cells / lineWidth);
            c = static_cast<int>(cells % lineWidth) + 1;
        };
        for (std::size_t k = 0; k < longest; ++k) {
            int r = 0, c = 0;
            cellAt(k, r, c);
            FUZZ_CHECK(r >= 1 && r <= ScreenModel::textWindowBottom, seen());
            const char expected = k < text.size() ? text[k] : ' ';
            const char shown = static_cast<char>(screen.cell(r, c).code);
            FUZZ_CHECK(shown == expected, seen() + ": character " + std::to_string(k) + " shows " +
                                              quoted(std::string(1, shown)) + " at " +
                                              cursorText(r, c));
        }
        int r = 0, c = 0;
        if (point > 0 && point == text.size() &&
            (static_cast<std::size_t>(startColumn - 1) + point) % lineWidth == 0) {
            // Just past a character in column 80: the pending-wrap position.
            cellAt(point - 1, r, c);
            c = ScreenModel::pendingWrapColumn;
        } else {
            cellAt(point, r, c);
        }
        FUZZ_CHECK(screen.cursorRow() == r && screen.cursorColumn() == c,
                   seen() + ", expected " + cursorText(r, c));
    }

    VirtualPlatform& vp_;
    Console& console_;
    std::vector<Key> keys_;
    EditorTrace trace_;
    int row_ = 1;
    int column_ = 1;
    long scrolls_ = 0;
    std::size_t bells_ = 0;
    std::size_t scripted_ = 0;
};

// Splits the keys into entries, each ended by Enter or Ctrl+C; the last one
// gets an Enter if it has none.
std::vector<std::vector<Key>> entriesOf(const std::vector<Key>& keys) {
    std::vector<std::vector<Key>> entries(1);
    for (const Key key : keys) {
        entries.back().push_back(key);
        if (key.is(varno::ch::Enter) || key.isBreak()) {
            entries.emplace_back();
        }
    }
    if (entries.back().empty()) {
        entries.pop_back();
    } else {
        entries.back().push_back(Key::character(varno::ch::Enter));
    }
    return entries;
}

// However an entry ended, the program reads the keys again.
void checkReaderGivenBack(const VirtualPlatform& vp) {
    FUZZ_CHECK(vp.keyboard.reader() == varno::KeyReader::Program,
               "the keys stay the entry's after it ended");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const int startRow = data[0] % ScreenModel::textWindowBottom + 1;
    const int startColumn = data[1] % ScreenModel::pendingWrapColumn + 1;
    const Mode mode = static_cast<Mode>(data[2] % 3);

    VirtualPlatform vp;
    Console console(vp.platform);
    ScreenModel& screen = console.screen();
    for (int r = 1; r <= ScreenModel::textWindowBottom; ++r) {
        for (int c = 1; c <= varno::screenColumns; ++c) {
            screen.moveCursor(r, c);
            screen.writeChar(filler);
        }
    }
    if (startColumn == ScreenModel::pendingWrapColumn) {
        screen.moveCursor(startRow, varno::screenColumns);
        screen.writeChar(filler);
    } else {
        screen.moveCursor(startRow, startColumn);
    }

    const auto entries = entriesOf(varno::fuzz::keysOf(data + 3, size - 3));
    for (const auto& keys : entries) {
        const bool lineEntry = mode == Mode::LineEntry;
        EntryCheck check(vp, console, keys);
        const bool breaks = check.breaks();
        vp.terminal.onPresent = [&](const varno::ScreenImage&) {
            // The program has shown the screen to wait for a key; the break's
            // own wait comes after the entry's keys.
            if (check.taken() < keys.size()) {
                check.checkWhileWaiting(lineEntry);
                // Its keys go to the entry whole, none dropped.
                FUZZ_CHECK(vp.keyboard.reader() == varno::KeyReader::Entry,
                           "the entry waits for keys with the program's reader");
            }
        };
        try {
            if (mode == Mode::LineEntry) {
                check.checkReturned(console.lineEntry());
            } else if (mode == Mode::PromptedText) {
                console.promptedText();
                check.checkCursorOnScreen();
            } else {
                console.promptedNumber();
                check.checkCursorOnScreen();
            }
        } catch (const varno::ProgramExit& exit) {
            checkReaderGivenBack(vp);
            FUZZ_CHECK(breaks && exit.status() == varno::exitAfterBreak,
                       "the program ended with status " + std::to_string(exit.status()));
            check.checkCursorOnScreen();
            return 0;
        } catch (const ScriptExhausted&) {
            // A refused prompted entry asks again and the input has no more keys.
            FUZZ_CHECK(mode != Mode::LineEntry, "a line entry did not end at Enter");
            checkReaderGivenBack(vp);
            check.checkCursorOnScreen();
            return 0;
        }
        FUZZ_CHECK(!breaks, "Ctrl+C did not end the program");
        checkReaderGivenBack(vp);
    }
    return 0;
}
