#include "linux/display/TerminfoControls.h"

#include <term.h>

#include <string>

namespace varno {

namespace {

// Bold among the attributes a terminal cannot show with colours (ncv).
constexpr int boldWithoutColour = 32;
constexpr int textModeColours = 16;
constexpr int backgroundColours = 8;

// A parameterised string, formatted and made ready to send.
std::string formatted(const Padding& padding, const std::string& format, int first) {
    return padding.apply(tiparm(format.c_str(), first));
}

std::string formatted(const Padding& padding, const std::string& format, int first, int second) {
    return padding.apply(tiparm(format.c_str(), first, second));
}

}  // namespace

ColourModel terminfoColourModel(const TerminalDescription& description) {
    // RGB may be a flag, a number (bits a colour) or a string.
    const bool rgb = description.flag(TermFlag::RgbFlag) ||
                     description.number(TermNumber::RgbNumber) > 0 ||
                     description.string(TermString::RgbString) != nullptr;
    return colourModelOf(description.number(TermNumber::Colours), rgb);
}

TerminalControls terminfoControls(const TerminalDescription& description, ColourModel model) {
    const Padding padding = description.padding();
    const auto capability = [&](TermString name) { return description.sendable(name); };
    TerminalControls controls;
    controls.cursorTo =
        [padding, format = std::string(description.string(TermString::CursorAddress))](
            int row, int column) { return formatted(padding, format, row, column); };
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
    controls.lineDown = capability(TermString::CursorDown);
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
    controls.cornerScrolls =
        description.flag(TermFlag::AutoMargins) && !description.flag(TermFlag::WrapWaits);
    controls.bold = capability(TermString::Bold);
    controls.plain = capability(TermString::AttributesOff);
    controls.movesInBold = description.flag(TermFlag::MovesInAttributes);
    const char* setaf = description.string(TermString::SetForeground);
    const char* setab = description.string(TermString::SetBackground);
    const int ncv = description.number(TermNumber::NoColourVideo);
    const bool boldWithColours =
        model != ColourModel::Eight || ncv <= 0 || (ncv & boldWithoutColour) == 0;
    if (model != ColourModel::None && setaf != nullptr && setab != nullptr && boldWithColours) {
        for (int colour = 0; colour < textModeColours; ++colour) {
            controls.foreground[static_cast<std::size_t>(colour)] =
                formatted(padding, setaf, foregroundColour(colour, model).colour);
        }
        for (int colour = 0; colour < backgroundColours; ++colour) {
            controls.background[static_cast<std::size_t>(colour)] =
                formatted(padding, setab, backgroundColour(colour, model));
        }
        controls.plainColours = capability(TermString::ColoursOff);
    }
    return controls;
}

}  // namespace varno
