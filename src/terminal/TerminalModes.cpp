/*
 * Builds the byte strings that change a terminal's cursor and put it back, the request for a
 * window size, and the message for a description that could not be read. The functions only return
 * strings and keep no state, so sending or showing them is left to the caller.
 */
#include "terminal/TerminalModes.h"

#include <cerrno>
#include <cstring>

namespace varno {

namespace {

// Its names begin so: rxvt-unicode, rxvt-unicode-256color.
constexpr std::string_view rxvtUnicode = "rxvt-unicode";

}  // namespace

CursorModes cursorModesOf(const CursorStrings& strings, bool colours, std::string_view type) {
    CursorModes modes;
    // A change is taken only together with the string that undoes it, so the set bytes never leave
    // a shape that the reset bytes cannot take back.
    if (!strings.underline.empty() && !strings.ownShape.empty()) {
        modes.set += strings.underline;
        modes.reset += strings.ownShape;
    }
    if (!colours) {
        return modes;
    }
    if (!strings.green.empty() && !strings.ownColour.empty()) {
        modes.set += strings.green;
        modes.reset += strings.ownColour;
    } else if (type.substr(0, rxvtUnicode.size()) == rxvtUnicode) {
        modes.set += std::string("\x1b]12;") + cursorGreen + "\x07";
        modes.reset += "\x1b]112\x07";
    }
    return modes;
}

std::string windowSizeControl(int rows, int columns) {
    return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

// The system's error is looked at before setupterm's: EACCES with a setupterm error of -1 gives
// the system's reason, not the advice to install a package.
std::string unreadableDescription(const char* type, int setuptermError, int systemError) {
    if (type == nullptr || *type == '\0') {
        return "TERM is not set";
    }
    const std::string name = type;
    // Short of descriptors or memory, or the file not readable: the
    // system's reason. A type that is not there leaves ENOENT.
    if (systemError == EMFILE || systemError == ENFILE || systemError == ENOMEM ||
        systemError == EACCES || systemError == EIO) {
        return "cannot read the description of the terminal type \"" + name +
               "\": " + std::strerror(systemError);
    }
    if (setuptermError == -1) {
        return "no terminal descriptions (terminfo) are installed: install ncurses-base";
    }
    return "no description of the terminal type \"" + name +
           "\": install ncurses-term, or set TERM to a type this system knows";
}

}  // namespace varno
