#include "linux/display/TerminfoControls.h"

#include <term.h>

#include <cstdlib>
#include <string>

#include "linux/display/Terminfo.h"

namespace varno {

namespace {

constexpr int textModeColours = 16;
constexpr int backgroundColours = 8;

// A parameterised string, formatted and made ready to send.
std::string formatted(const std::string& format, int first) {
    return sendable(tiparm(format.c_str(), first));
}

std::string formatted(const std::string& format, int first, int second) {
    return sendable(tiparm(format.c_str(), first, second));
}

}  // namespace

ColourModel terminfoColourModel() {
    ColourSetting setting;
    setting.colours = terminfoNumber("colors");
    // RGB may be a flag, a number (bits a colour) or a string.
    setting.rgbValues =
        terminfoFlag("RGB") || terminfoNumber("RGB") > 0 || terminfoString("RGB") != nullptr;
    setting.setsColours = terminfoString("setaf") != nullptr && terminfoString("setab") != nullptr;
    setting.attributesWithoutColour = terminfoNumber("ncv");
    setting.colourTerm = std::getenv("COLORTERM");
    setting.noColour = std::getenv("NO_COLOR");
    return colourModelOf(setting);
}

TerminalControls terminfoControls(ColourModel model) {
    TerminalControls controls;
    controls.cursorTo = [format = std::string(terminfoString("cup"))](int row, int column) {
        return formatted(format, row, column);
    };
    if (const char* hpa = terminfoString("hpa")) {
        controls.columnTo = [format = std::string(hpa)](int column) {
            return formatted(format, column);
        };
    }
    if (const char* vpa = terminfoString("vpa")) {
        controls.rowTo = [format = std::string(vpa)](int row) { return formatted(format, row); };
    }
    controls.carriageReturn = capability("cr");
    // A row down: cud1, or ind where shorter, which moves the same way off
    // the bottom row (the writer never moves down from there).
    controls.lineDown = capability("cud1");
    const std::string index = capability("ind");
    if (!index.empty() && (controls.lineDown.empty() || index.size() < controls.lineDown.size())) {
        controls.lineDown = index;
    }
    controls.left = capability("cub1");
    controls.right = capability("cuf1");
    if (const char* cuf = terminfoString("cuf")) {
        controls.rightBy = [format = std::string(cuf)](int count) {
            return formatted(format, count);
        };
    }
    controls.eraseToEnd = capability("el");
    controls.erasesInColour = terminfoFlag("bce");
    controls.clearAll = capability("clear");
    if (controls.clearAll.empty()) {
        // Home, then erase to the end of the screen.
        controls.clearAll = controls.cursorTo(0, 0) + capability("ed");
    }
    controls.cornerScrolls = terminfoFlag("am") && !terminfoFlag("xenl");
    controls.bold = capability("bold");
    controls.plain = capability("sgr0");
    controls.movesInBold = terminfoFlag("msgr");
    const char* setaf = terminfoString("setaf");
    const char* setab = terminfoString("setab");
    for (int colour = 0; colour < textModeColours && model != ColourModel::None; ++colour) {
        const int foreground = foregroundColour(colour, model).colour;
        controls.foreground[static_cast<std::size_t>(colour)] =
            model == ColourModel::StandardDirect
                ? standardDirectControl(ColourLayer::Foreground, foreground)
                : formatted(setaf, foreground);
    }
    for (int colour = 0; colour < backgroundColours && model != ColourModel::None; ++colour) {
        const int background = backgroundColour(colour, model);
        controls.background[static_cast<std::size_t>(colour)] =
            model == ColourModel::StandardDirect
                ? standardDirectControl(ColourLayer::Background, background)
                : formatted(setab, background);
    }
    if (model != ColourModel::None) {
        controls.plainColours = capability("op");
    }
    return controls;
}

}  // namespace varno
