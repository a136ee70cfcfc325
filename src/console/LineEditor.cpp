#include "console/LineEditor.h"

#include "platform/KeyCodes.h"

namespace varno {

namespace {

// Code page 437 letters beyond ASCII: Ç to Ñ, leaving out the currency signs ¢ £ ¥ ₧ ƒ.
constexpr unsigned char firstAccentedLetter = 0x80, lastAccentedLetterBeforeSigns = 0x9A;
constexpr unsigned char firstAccentedLetterAfterSigns = 0xA0, lastAccentedLetter = 0xA5;

// Words, for Ctrl+Left and Ctrl+Right, are runs of letters and digits.
bool isWordCharacter(char c) {
    const auto code = static_cast<unsigned char>(c);
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') ||
           (code >= 'a' && code <= 'z') ||
           (code >= firstAccentedLetter && code <= lastAccentedLetterBeforeSigns) ||
           (code >= firstAccentedLetterAfterSigns && code <= lastAccentedLetter);
}

bool isFunctionKey(std::uint8_t scanCode) {
    return (scanCode >= scan::F1 && scanCode <= scan::F10) || scanCode == scan::F11 ||
           scanCode == scan::F12;
}

}  // namespace

EditResult LineEditor::feed(Key key) {
    if (key.isExtended()) {
        return extendedKey(key.code);
    }
    return character(static_cast<char>(key.code));
}

// A character key: the control characters that act as editing keys,
// otherwise a character of the text (Ctrl+A and the like included).
EditResult LineEditor::character(char code) {
    switch (code) {
        case ch::Enter:
            insert_ = false;
            return EditResult::Enter;
        case ch::CtrlC:
            return EditResult::Break;
        case ch::LineFeed:
            return EditResult::Ignored;
        case ch::Backspace:
            return backspace();
        case ch::Tab:
            return tab();
        case ch::CtrlB:
            return previousWord();
        case ch::CtrlF:
            return nextWord();
        case ch::CtrlE:
            return deleteToEnd();
        case ch::CtrlK:
            return home();
        case ch::CtrlN:
            return end();
        case ch::CtrlR:
            return toggleInsert();
        case ch::CtrlU:
        case ch::Escape:
            return erase();
        default:
            return enterCharacter(code) ? EditResult::Changed : EditResult::Bell;
    }
}

EditResult LineEditor::extendedKey(std::uint8_t scanCode) {
    switch (scanCode) {
        case scan::Left:
            return moveLeft();
        case scan::Right:
            return moveRight();
        case scan::CtrlLeft:
            return previousWord();
        case scan::CtrlRight:
            return nextWord();
        case scan::Home:
            return home();
        case scan::End:
            return end();
        case scan::CtrlEnd:
            return deleteToEnd();
        case scan::Insert:
            return toggleInsert();
        case scan::Delete:
            return deleteAtPoint();
        default:
            return isFunctionKey(scanCode) ? EditResult::Ignored : EditResult::Bell;
    }
}

// Overwrites the character at the point (or appends at the end), or inserts it
// in insert mode; refused when the text would grow beyond its limit.
bool LineEditor::enterCharacter(char code) {
    const bool grows = insert_ || point_ == text_.size();
    if (grows && text_.size() >= maxLength) {
        return false;
    }
    if (grows) {
        text_.insert(point_, 1, code);
    } else {
        text_[point_] = code;
    }
    ++point_;
    return true;
}

// Deletes the character before the point; at the start, the one at the point.
EditResult LineEditor::backspace() {
    if (point_ > 0) {
        --point_;
    }
    if (point_ < text_.size()) {
        text_.erase(point_, 1);
    }
    return EditResult::Changed;
}

EditResult LineEditor::deleteAtPoint() {
    if (point_ < text_.size()) {
        text_.erase(point_, 1);
    }
    return EditResult::Changed;
}

EditResult LineEditor::moveLeft() {
    insert_ = false;
    if (point_ > 0) {
        --point_;
    }
    return EditResult::Changed;
}

// One character on; at the end of the text a blank is appended, as the space bar would.
EditResult LineEditor::moveRight() {
    insert_ = false;
    if (point_ < text_.size()) {
        ++point_;
        return EditResult::Changed;
    }
    return enterCharacter(' ') ? EditResult::Changed : EditResult::Bell;
}

// Back to the start of the word before the point (or of the word it stands in).
EditResult LineEditor::previousWord() {
    insert_ = false;
    while (point_ > 0 && !isWordCharacter(text_[point_ - 1])) {
        --point_;
    }
    while (point_ > 0 && isWordCharacter(text_[point_ - 1])) {
        --point_;
    }
    return EditResult::Changed;
}

// On past the word the point stands in, to the start of the next word (or the end).
EditResult LineEditor::nextWord() {
    insert_ = false;
    while (point_ < text_.size() && isWordCharacter(text_[point_])) {
        ++point_;
    }
    while (point_ < text_.size() && !isWordCharacter(text_[point_])) {
        ++point_;
    }
    return EditResult::Changed;
}

EditResult LineEditor::home() {
    insert_ = false;
    point_ = 0;
    return EditResult::Changed;
}

EditResult LineEditor::end() {
    insert_ = false;
    point_ = text_.size();
    return EditResult::Changed;
}

EditResult LineEditor::deleteToEnd() {
    insert_ = false;
    text_.erase(point_);
    return EditResult::Changed;
}

EditResult LineEditor::erase() {
    insert_ = false;
    text_.clear();
    point_ = 0;
    return EditResult::Changed;
}

EditResult LineEditor::toggleInsert() {
    insert_ = !insert_;
    return EditResult::Changed;
}

// Blanks up to the next multiple of the tab width, each entered as a typed
// blank; the bell sounds if the limit stops them.
EditResult LineEditor::tab() {
    do {
        if (!enterCharacter(' ')) {
            return EditResult::Bell;
        }
    } while (point_ % tabWidth != 0);
    return EditResult::Changed;
}

}  // namespace varno
