#include "linux/display/TerminfoControls.h"

#include <curses.h>
#include <term.h>

#include <cstring>
#include <string>

#include "linux/display/Terminfo.h"

namespace varno {

namespace {

// Bold among the attributes a terminal cannot show with colours (ncv).
constexpr int boldWithoutColour = 32;
constexpr int brightColours = 16;
constexpr int darkColours = 8;

// A capability the writer can send as it is: present and without padding.
const char* unpadded(const char* name) {
    const char* value = terminfoString(name);
    return value != nullptr && std::strstr(value, "$<") == nullptr ? value : nullptr;
}

bool flag(const char* name) {
    return tigetflag(name) == 1;
}

}  // namespace

std::optional<TerminalControls> terminfoControls(int terminalColours) {
    const char* cup = unpadded("cup");
    const char* sgr0 = unpadded("sgr0");
    const char* bold = unpadded("bold");
    if (cup == nullptr || sgr0 == nullptr || bold == nullptr) {
        return std::nullopt;
    }
    const bool scrollsAtCorner = flag("am") && !flag("xenl");
    if (scrollsAtCorner || tigetnum("xmc") > 0) {
        return std::nullopt;
    }
    TerminalControls controls;
    controls.cursorTo = [format = std::string(cup)](int row, int column) {
        return std::string(tiparm(format.c_str(), row, column));
    };
    if (const char* hpa = unpadded("hpa")) {
        controls.columnTo = [format = std::string(hpa)](int column) {
            return std::string(tiparm(format.c_str(), column));
        };
    }
    if (const char* vpa = unpadded("vpa")) {
        controls.rowTo = [format = std::string(vpa)](int row) {
            return std::string(tiparm(format.c_str(), row));
        };
    }
    if (const char* el = unpadded("el")) {
        controls.eraseToEnd = el;
    }
    controls.erasesInColour = flag("bce");
    controls.bold = bold;
    controls.plain = sgr0;
    controls.movesInBold = flag("msgr");
    if (terminalColours > 0) {
        const char* setaf = unpadded("setaf");
        const char* setab = unpadded("setab");
        const int ncv = tigetnum("ncv");
        if (setaf == nullptr || setab == nullptr || (ncv > 0 && (ncv & boldWithoutColour) != 0)) {
            return std::nullopt;
        }
        for (int colour = 0; colour < brightColours && colour < terminalColours; ++colour) {
            controls.foreground[static_cast<std::size_t>(colour)] = tiparm(setaf, colour);
        }
        for (int colour = 0; colour < darkColours; ++colour) {
            controls.background[static_cast<std::size_t>(colour)] = tiparm(setab, colour);
        }
        // Without `op` the colours go with every attribute; a padded one is
        // not trusted.
        if (terminfoString("op") != nullptr) {
            const char* op = unpadded("op");
            if (op == nullptr) {
                return std::nullopt;
            }
            controls.plainColours = op;
        }
    }
    return controls;
}

}  // namespace varno
