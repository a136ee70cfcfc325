#include <algorithm>
#include <cstdint>

#include "console/ClockText.h"
#include "console/Console.h"
#include "console/EntryConversion.h"
#include "console/LineEditor.h"
#include "platform/Failures.h"

namespace varno {

namespace {

constexpr std::string_view breakText = "*Break*";

// The typed text on the screen: drawn from where the entry began, in the
// current colours, wrapping at column 80 and scrolling like any output. It
// follows its first row up when the text window scrolls.
class EntryEcho {
  public:
    explicit EntryEcho(ScreenModel& screen)
        : screen_(screen),
          row_(screen.cursorRow()),
          column_(screen.cursorColumn()),
          scrolls_(screen.scrollCount()) {}

    // Draws the text, blanks the cells a longer text left behind and puts the
    // cursor at the insertion point.
    void draw(const std::string& text, std::size_t point) {
        if (text.empty() && drawn_ == 0) {
            placeCursor(text, 0);
            return;
        }
        if (column_ == ScreenModel::pendingWrapColumn) {
            // The entry began at the pending-wrap position: its first character
            // goes to a new line, and that is where the text starts.
            screen_.lineEnd();
            startAtCursor();
        }
        screen_.moveCursor(startRow(), column_);
        for (char c : text) {
            screen_.writeChar(static_cast<std::uint8_t>(c));
        }
        for (std::size_t i = text.size(); i < drawn_; ++i) {
            screen_.writeChar(' ');
        }
        drawn_ = text.size();
        placeCursor(text, point);
    }

    // The cursor just past the last character, where "*Break*" goes.
    void moveToEnd(const std::string& text) { placeCursor(text, text.size()); }
    // The cursor before the character at the insertion point.
    void moveTo(const std::string& text, std::size_t point) { placeCursor(text, point); }

  private:
    void startAtCursor() {
        row_ = screen_.cursorRow();
        column_ = screen_.cursorColumn();
        scrolls_ = screen_.scrollCount();
    }

    // The row the text starts on now, after the scrolls since the entry began.
    int startRow() const {
        const auto scrolled = static_cast<std::int64_t>(screen_.scrollCount() - scrolls_);
        return static_cast<int>(std::max<std::int64_t>(row_ - scrolled, 1));
    }

    // Puts the cursor before the character at `offset` of the drawn text.
    void placeCursor(const std::string& text, std::size_t offset) {
        if (column_ == ScreenModel::pendingWrapColumn) {
            return;  // nothing drawn yet: the cursor still stands where the entry began
        }
        const std::size_t cells = static_cast<std::size_t>(column_ - 1) + offset;
        if (offset > 0 && offset == text.size() && cells % lineWidth == 0) {
            // Just past a character in column 80: the pending-wrap position,
            // reached the way output reaches it, by writing that character.
            placeCursor(text, offset - 1);
            screen_.writeChar(static_cast<std::uint8_t>(text[offset - 1]));
            return;
        }
        screen_.moveCursor(startRow() + static_cast<int>(cells / lineWidth),
                           static_cast<int>(cells % lineWidth) + 1);
    }

    ScreenModel& screen_;
    int row_;
    int column_;
    std::uint64_t scrolls_;
    // How many characters the screen shows now.
    std::size_t drawn_ = 0;
};

// While an entry reads, it takes the keys as they come, so that none typed
// into it is dropped; the program reads again once it is over, however it ends.
class EntryReading {
  public:
    explicit EntryReading(Keyboard& keyboard) : keyboard_(keyboard) {
        keyboard_.setReader(KeyReader::Entry);
    }
    ~EntryReading() { keyboard_.setReader(KeyReader::Program); }
    EntryReading(const EntryReading&) = delete;
    EntryReading& operator=(const EntryReading&) = delete;

  private:
    Keyboard& keyboard_;
};

}  // namespace

std::string Console::lineEntry() {
    return readEditedLine();
}

std::string Console::promptedText() {
    return std::get<std::string>(promptedEntry(EntryKind::Text));
}

double Console::promptedNumber() {
    return std::get<double>(promptedEntry(EntryKind::Number));
}

// "? " and one line, until a line converts; after a refusal the redo message
// stands on its own row and "? " starts again at column 1 below it.
std::variant<std::string, double> Console::promptedEntry(EntryKind kind) {
    for (;;) {
        screen_.writeChar('?');
        screen_.writeChar(' ');
        const std::string line = readEditedLine();
        EntryConversion conversion = convertEntry(kind, line);
        if (conversion.value) {
            return std::move(*conversion.value);
        }
        if (conversion.failureText.empty()) {
            screen_.lineEnd();
        } else {
            printText(conversion.failureText, Separator::Newline);
        }
        printText(redoMessage, Separator::Newline);
    }
}

// Ctrl+C: "*Break*" where the cursor stands (in an entry, after the typed
// text), and the program ends after one more key.
void Console::breakProgram() {
    for (char c : breakText) {
        screen_.writeChar(static_cast<std::uint8_t>(c));
    }
    returnToSystem(exitAfterBreak, LineAfterKey::Stay);
}

// The line editor at the cursor, redrawn after every key, until Enter; then a
// line end from the cursor's row, so the next output starts at column 1.
std::string Console::readEditedLine() {
    LineEditor editor;
    EntryEcho echo(screen_);
    const EntryReading reading(platform_.keyboard);
    for (;;) {
        // The keys in the order they were typed: a Ctrl+C breaks once the
        // keys before it are in the text.
        const std::optional<Key> key = nextKey();
        if (!key) {
            awaitKey();
            continue;
        }
        switch (editor.feed(*key)) {
            case EditResult::Changed:
                echo.draw(editor.text(), editor.insertionPoint());
                break;
            case EditResult::Bell:
                // A Tab near the limit may have entered some blanks before the bell.
                echo.draw(editor.text(), editor.insertionPoint());
                beep();
                break;
            case EditResult::Ignored:
                break;
            case EditResult::Enter:
                // The line end is made from the row the cursor stands on,
                // which is not the text's last row after Home or Left.
                echo.moveTo(editor.text(), editor.insertionPoint());
                screen_.lineEnd();
                return editor.text();
            case EditResult::Break:
                echo.moveToEnd(editor.text());
                breakProgram();
        }
    }
}

// A wait for a key outside an entry (the menu, a confirmation, "press any
// key") takes a Ctrl+C as the break, in its turn among the keys typed ahead.
std::string Console::pollKey() {
    const std::optional<Key> key = nextKey();
    if (!key) {
        return {};
    }
    if (key->isBreak()) {
        breakProgram();
    }
    return key->text();
}

std::optional<Key> Console::nextKey() {
    return platform_.keyboard.poll();
}

void Console::awaitKey(std::optional<SteadyTime> deadline) {
    showScreen();
    platform_.keyboard.waitForKey(deadline);
}

std::string Console::showUntilKey(int row, int column, std::string_view text) {
    for (;;) {
        moveCursor(row, column);
        printText(text, Separator::Semicolon);
        std::string key = pollKey();
        if (!key.empty()) {
            return key;
        }
        awaitKey();
    }
}

std::string Console::dateText() {
    return dateTextOf(platform_.clock.now());
}

std::string Console::timeText() {
    return timeTextOf(platform_.clock.now());
}

SteadyTime Console::nextClockTextChange() {
    const ClockReading reading = platform_.clock.now();
    const SteadyTime now = platform_.clock.steadyNow();
    return now + untilClockTextChange(reading);
}

}  // namespace varno
