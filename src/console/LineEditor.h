#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Key.h"

namespace varno {

// What one key did to the entry line.
enum class EditResult {
    Changed,  // the text, the insertion point or the insert flag may have changed
    Bell,     // refused, wholly or (Tab near the limit) in part: the bell sounds
    Enter,    // the entry is over; the text is the answer
    Break,    // Ctrl+C: the program is to end
    Ignored,  // nothing happens (function keys, line feed)
};

// The line being typed into an entry: at most 255 code page 437 characters,
// an insertion point and the insert flag. It is fed one key at a time and
// knows nothing of the screen.
class LineEditor {
  public:
    static constexpr std::size_t maxLength = 255;
    // Tab enters blanks up to the next multiple of this many characters.
    static constexpr std::size_t tabWidth = 8;

    // Handles one key: a character, or a key without one by its scan code.
    EditResult feed(Key key);

    const std::string& text() const { return text_; }
    std::size_t insertionPoint() const { return point_; }
    bool insertMode() const { return insert_; }

  private:
    EditResult character(char code);
    EditResult extendedKey(std::uint8_t scanCode);

    // Puts one character at the insertion point as a typed character does.
    bool enterCharacter(char code);
    EditResult backspace();
    EditResult deleteAtPoint();
    EditResult moveLeft();
    EditResult moveRight();
    EditResult previousWord();
    EditResult nextWord();
    EditResult home();
    EditResult end();
    EditResult deleteToEnd();
    EditResult erase();
    EditResult toggleInsert();
    EditResult tab();

    std::string text_;
    std::size_t point_ = 0;
    bool insert_ = false;
};

}  // namespace varno
