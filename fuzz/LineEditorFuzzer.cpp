// The line editor fed any keys: the text never exceeds 255 characters, the
// insertion point stays inside it, ignored keys change nothing, a refused
// character changes nothing, and the moving keys switch insert mode off.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "KeyScript.h"
#include "console/LineEditor.h"
#include "platform/KeyCodes.h"

namespace {

using varno::EditResult;
using varno::LineEditor;
using varno::fuzz::quoted;

// The keys that switch insert mode off before they act.
bool endsInsertMode(varno::Key key) {
    namespace ch = varno::ch;
    namespace scan = varno::scan;
    if (!key.isExtended()) {
        switch (static_cast<char>(key.code)) {
            case ch::CtrlB:
            case ch::CtrlF:
            case ch::CtrlE:
            case ch::CtrlK:
            case ch::CtrlN:
            case ch::CtrlU:
            case ch::Escape:
            case ch::Enter:
                return true;
            default:
                return false;
        }
    }
    switch (key.code) {
        case scan::Left:
        case scan::Right:
        case scan::CtrlLeft:
        case scan::CtrlRight:
        case scan::Home:
        case scan::End:
        case scan::CtrlEnd:
            return true;
        default:
            return false;
    }
}

// A key that only ever enters itself as a character of the text: any
// character but the control characters with an editing function.
bool plainCharacter(varno::Key key) {
    namespace ch = varno::ch;
    if (key.isExtended() || key.code == 0) {
        return false;
    }
    switch (static_cast<char>(key.code)) {
        case ch::CtrlB:
        case ch::CtrlC:
        case ch::CtrlE:
        case ch::CtrlF:
        case ch::Backspace:
        case ch::Tab:
        case ch::LineFeed:
        case ch::CtrlK:
        case ch::Enter:
        case ch::CtrlN:
        case ch::CtrlR:
        case ch::CtrlU:
        case ch::Escape:
            return false;
        default:
            return true;
    }
}

std::string state(const LineEditor& editor) {
    return quoted(editor.text()) + " point " + std::to_string(editor.insertionPoint()) +
           (editor.insertMode() ? " insert" : " overwrite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LineEditor editor;
    for (const varno::Key key : varno::fuzz::keysOf(data, size)) {
        const std::string textBefore = editor.text();
        const std::size_t pointBefore = editor.insertionPoint();
        const bool insertBefore = editor.insertMode();
        const EditResult result = editor.feed(key);
        const auto seen = [&] {
            return "key " + varno::fuzz::shownKey(key) + " on " + quoted(textBefore) + " point " +
                   std::to_string(pointBefore) + " gives " + state(editor);
        };

        FUZZ_CHECK(editor.text().size() <= LineEditor::maxLength, seen());
        FUZZ_CHECK(editor.insertionPoint() <= editor.text().size(), seen());
        if (result == EditResult::Ignored || result == EditResult::Break) {
            FUZZ_CHECK(editor.text() == textBefore && editor.insertionPoint() == pointBefore &&
                           editor.insertMode() == insertBefore,
                       seen());
        }
        if (plainCharacter(key)) {
            if (result == EditResult::Bell) {
                FUZZ_CHECK(editor.text() == textBefore && editor.insertionPoint() == pointBefore,
                           seen());
                FUZZ_CHECK(textBefore.size() == LineEditor::maxLength, seen());
            } else {
                FUZZ_CHECK(result == EditResult::Changed, seen());
                FUZZ_CHECK(editor.insertionPoint() == pointBefore + 1, seen());
                FUZZ_CHECK(editor.text()[pointBefore] == static_cast<char>(key.code), seen());
                FUZZ_CHECK(editor.text().size() - textBefore.size() <= 1, seen());
            }
        }
        if (endsInsertMode(key)) {
            FUZZ_CHECK(!editor.insertMode(), seen());
        }
        if (result == EditResult::Enter || result == EditResult::Break) {
            // The entry is over; the next key starts a new one.
            editor = LineEditor{};
        }
    }
    return 0;
}
