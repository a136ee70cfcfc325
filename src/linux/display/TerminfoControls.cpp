/*
 * Turns a terminal description into what frames are written with. One function gathers the colour
 * capabilities and two environment variables and lets colourModelOf choose a model. The other
 * takes such a model and builds the controls: fixed strings for simple actions, small functions
 * for moves that need a row, column or count, and a string for each text-mode colour. Those
 * functions hold their own copies of the format strings, so they do not depend on the
 * description's strings staying in place.
 */
#include "linux/display/TerminfoControls.h"

#include <term.h>

#include <cstdlib>
#include <string>

namespace varno {

namespace {

constexpr int textModeColours = 16;
constexpr int backgroundColours = 8;

// A parameterised string, formatted and made ready to send.
std::string formatted(const Padding& padding, const std::string& format, int first) {
    // tiparm returns a pointer into storage that its next call may overwrite, so the result goes
    // through the padding at once.
    return padding.apply(tiparm(format.c_str(), first));
}

std::string formatted(const Padding& padding, const std::string& format, int first, int second) {
    // The order of the two numbers matters: cursor addressing takes the row first, counted from 0.
    // With a format of "\E[%i%p1%d;%p2%dH", row 4 and column 9 give ESC [5;10H, as %i adds one to
    // both.
    return padding.apply(tiparm(format.c_str(), first, second));
}

}  // namespace

ColourModel terminfoColourModel(const TerminalDescription& description) {
    ColourSetting setting;
    // A number the description lacks is held as -1, which is why RgbNumber below is tested for
    // being above 0 rather than for not being 0.
    setting.colours = description.number(TermNumber::Colours);
    // RGB may be a flag, a number (bits a colour) or a string.
    setting.rgbValues = description.flag(TermFlag::RgbFlag) ||
                        description.number(TermNumber::RgbNumber) > 0 ||
                        description.string(TermString::RgbString) != nullptr;
    setting.setsColours = description.string(TermString::SetForeground) != nullptr &&
                          description.string(TermString::SetBackground) != nullptr;
    setting.attributesWithoutColour = description.number(TermNumber::NoColourVideo);
    setting.colourTerm = std::getenv("COLORTERM");
    setting.noColour = std::getenv("NO_COLOR");
    return colourModelOf(setting);
}

TerminalControls terminfoControls(const TerminalDescription& description, ColourModel model) {
    const Padding padding = description.padding();
    const auto capability = [&](TermString name) { return description.sendable(name); };
    TerminalControls controls;
    // The string is built from the pointer without a test, so CursorAddress must be present;
    // TerminalSession::open() refuses a terminal without it.
    controls.cursorTo =
        [padding, format = std::string(description.string(TermString::CursorAddress))](
            int row, int column) { return formatted(padding, format, row, column); };
    // Without the capability the function stays unassigned, so a caller has to test it before use;
    // the same holds for rowTo and rightBy.
    if (const char* hpa = description.string(TermString::ColumnAddress)) {
        controls.columnTo = [padding, format = std::string(hpa)](int column) {
            return formatted(padding, format, column);
        };
    }
    if (const char* vpa = description.string(TermString::RowAddress)) {
        controls.rowTo = [padding, format = std::string(vpa)](int row) {
            return formatted(padding, format, row);
        };
    }
    controls.carriageReturn = capability(TermString::CarriageReturn);
    // A row down: cud1, or ind where shorter, which moves the same way off
    // the bottom row (the writer never moves down from there).
    controls.lineDown = capability(TermString::CursorDown);
    const std::string index = capability(TermString::ScrollForward);
    // Lengths are compared with the padding already applied. A three-byte cud1 (ESC [ B) gives way
    // to a one-byte ind (LF), while equal lengths keep cud1.
    if (!index.empty() && (controls.lineDown.empty() || index.size() < controls.lineDown.size())) {
        controls.lineDown = index;
    }
    controls.left = capability(TermString::CursorLeft);
    controls.right = capability(TermString::CursorRight);
    if (const char* cuf = description.string(TermString::ParmRight)) {
        controls.rightBy = [padding, format = std::string(cuf)](int count) {
            return formatted(padding, format, count);
        };
    }
    controls.eraseToEnd = capability(TermString::ClearToLineEnd);
    controls.erasesInColour = description.flag(TermFlag::ErasesInColour);
    controls.clearAll = capability(TermString::ClearScreen);
    if (controls.clearAll.empty()) {
        // Home, then erase to the end of the screen.
        controls.clearAll = controls.cursorTo(0, 0) + capability(TermString::ClearToScreenEnd);
    }
    // With automatic margins and no delayed wrap, a character in the bottom right cell moves the
    // cursor on at once, which scrolls the screen.
    controls.cornerScrolls =
        description.flag(TermFlag::AutoMargins) && !description.flag(TermFlag::WrapWaits);
    controls.bold = capability(TermString::Bold);
    controls.plain = capability(TermString::AttributesOff);
    controls.movesInBold = description.flag(TermFlag::MovesInAttributes);
    const char* setaf = description.string(TermString::SetForeground);
    const char* setab = description.string(TermString::SetBackground);
    // Under ColourModel::None neither colour loop runs and the strings stay empty. Models other
    // than None and StandardDirect format setaf and setab, so these must not be null there.
    for (int colour = 0; colour < textModeColours && model != ColourModel::None; ++colour) {
        const int foreground = foregroundColour(colour, model).colour;
        controls.foreground[static_cast<std::size_t>(colour)] =
            model == ColourModel::StandardDirect
                ? standardDirectControl(ColourLayer::Foreground, foreground)
                : formatted(padding, setaf, foreground);
    }
    for (int colour = 0; colour < backgroundColours && model != ColourModel::None; ++colour) {
        const int background = backgroundColour(colour, model);
        controls.background[static_cast<std::size_t>(colour)] =
            model == ColourModel::StandardDirect
                ? standardDirectControl(ColourLayer::Background, background)
                : formatted(padding, setab, background);
    }
    // Where no colours are ever set, there are none to take back, and plainColours stays empty.
    if (model != ColourModel::None) {
        controls.plainColours = capability(TermString::ColoursOff);
    }
    return controls;
}

}  // namespace varno
