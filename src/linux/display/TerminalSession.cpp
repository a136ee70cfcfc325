#include "linux/display/TerminalSession.h"

// Before term.h, whose macros (columns, lines) would rename words of them.
#include "linux/display/TerminfoControls.h"
#include "terminal/TerminalModes.h"

// curses.h only declares use_env and use_extended_names, which live in the
// terminfo library with setupterm.
#include <curses.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "linux/display/TerminfoDescription.h"
#include "linux/system/LocaleCharacterSet.h"

namespace varno {

namespace {

// The line settings of the program: no line editing, signals or flow
// control from keys, no echo, CR not turned into LF on input nor LF into
// CR LF on output, eight-bit characters, a read returning each byte.
termios rawModes(termios modes) {
    modes.c_iflag &=
        ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | BRKINT | PARMRK | ISTRIP);
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
    // The pending output is not thrown away on a break.
    modes.c_lflag |= NOFLSH;
    modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    modes.c_cflag |= CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

// The description's cursor strings, formatted and ready to send.
CursorStrings cursorStringsOf(const TerminalDescription& description) {
    CursorStrings strings;
    if (const char* style = description.string(TermString::CursorStyle)) {
        strings.underline = description.sendable(tiparm(style, blinkingUnderline));
        strings.ownShape = description.sendable(tiparm(style, ownCursorShape));
    }
    if (const char* colour = description.string(TermString::CursorColour)) {
        strings.green = description.sendable(tiparm(colour, cursorGreen));
    }
    strings.ownColour = description.sendable(TermString::CursorColourReset);
    return strings;
}

// How long the end waits for the terminal to take what is still unsent,
// and how long a terminal that takes nothing meanwhile is waited for.
constexpr std::chrono::milliseconds endingOutputWait{2000};
constexpr std::chrono::milliseconds silentTerminalAtEnd{100};

}  // namespace

std::optional<std::string> TerminalSession::open() {
    unicode_ = charactersAreUtf8();
    if (tcgetattr(STDIN_FILENO, &shellModes_) != 0) {
        return std::string("cannot read the terminal settings: ") + std::strerror(errno);
    }

    // The size is the terminal's alone (TIOCGWINSZ), never LINES or COLUMNS.
    use_env(FALSE);
    use_extended_names(TRUE);
    const char* type = std::getenv("TERM");
    const std::string name = type != nullptr ? type : "";
    int error = 0;
    errno = 0;
    if (type == nullptr || *type == '\0' || setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
        int reason = errno;
        // What setupterm leaves in errno is its last try's; where the
        // system opens no file at all (short of descriptors), that is why.
        const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (probe < 0) {
            reason = errno;
        } else {
            close(probe);
        }
        return unreadableDescription(type, error, reason);
    }
    description_ = readLoadedDescription(STDOUT_FILENO);
    if (description_.string(TermString::CursorAddress) == nullptr) {
        return "the terminal \"" + name + "\" cannot place the cursor";
    }

    programModes_ = rawModes(shellModes_);
    // At once, as at the end: a terminal that does not read holds nothing.
    if (tcsetattr(STDIN_FILENO, TCSANOW, &programModes_) != 0) {
        return std::string("cannot set the terminal: ") + std::strerror(errno);
    }
    // The alternate screen, the keypad's application mode (the key decoder
    // expects its strings), eight-bit meta keys, the cursor visible.
    for (TermString mode : {TermString::AlternateScreenOn, TermString::KeypadOn, TermString::MetaOn,
                            TermString::CursorVisible}) {
        resume_ += description_.sendable(mode);
    }
    // The PC's cursor, a blinking underline in the screen's green, where
    // the terminal can show it and give its own back.
    const CursorModes cursor =
        cursorModesOf(cursorStringsOf(description_),
                      terminfoColourModel(description_) != ColourModel::None, name);
    resume_ += cursor.set;
    cursorReset_ = cursor.reset;
    // (term.h makes names such as "lines" and "columns" macros.)
    int rowCount = 0;
    int columnCount = 0;
    terminalSize(rowCount, columnCount);
    unsent_ = resume_;
    if (rowCount > 0 && columnCount > 0 && (rowCount < screenRows || columnCount < screenColumns)) {
        // Asked once to become large enough, and its own size again at the
        // end; a terminal that cannot ignores both.
        unsent_ +=
            windowSizeControl(std::max(rowCount, screenRows), std::max(columnCount, screenColumns));
        sizeReset_ = windowSizeControl(rowCount, columnCount);
    }
    reset_ = leaving(rowCount);
    open_ = true;
    return std::nullopt;
}

std::string TerminalSession::leaving(int rows) const {
    std::string bytes = description_.sendable(TermString::AttributesOff) +
                        description_.sendable(TermString::ColoursOff) + cursorReset_;
    // The screen cleared in the terminal's own colours before the alternate
    // screen is left: where the terminal has none (GNU screen by default),
    // nothing of the program's black stays behind. Without clear, the
    // cursor goes to the bottom left for the shell.
    const std::string clear = description_.sendable(TermString::ClearScreen);
    if (!clear.empty()) {
        bytes += clear;
    } else if (rows > 0) {
        bytes += description_.sendable(
            tiparm(description_.string(TermString::CursorAddress), rows - 1, 0));
    }
    for (TermString mode :
         {TermString::AlternateScreenOff, TermString::KeypadOff, TermString::CursorVisible}) {
        bytes += description_.sendable(mode);
    }
    return bytes + sizeReset_;
}

void TerminalSession::send(std::string& frame) {
    if (!unsent_.empty() && loop_.output().pending()) {
        // The modes must arrive whatever becomes of the frame.
        loop_.output().sendControls(std::exchange(unsent_, {}));
    }
    if (!unsent_.empty()) {
        frame.insert(0, std::exchange(unsent_, {}));
    }
    loop_.output().sendFrame(std::move(frame));
}

void TerminalSession::terminalSize(int& rowCount, int& columnCount) const {
    winsize size{};
    if (ioctl(loop_.output().fd(), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rowCount = size.ws_row;
        columnCount = size.ws_col;
        return;
    }
    rowCount = description_.number(TermNumber::Lines);
    columnCount = description_.number(TermNumber::Columns);
}

void TerminalSession::rowsChanged(int rows) {
    if (open_) {
        loop_.signals().updateReset(leaving(rows));
    }
}

void TerminalSession::restore() {
    if (!open_) {
        return;
    }
    open_ = false;
    if (loop_.signals().terminationSignal() == 0) {
        loop_.drain(EventLoop::now() + endingOutputWait, silentTerminalAtEnd,
                    EventLoop::Waiter::Ending);
    }
    // The bytes the signal handlers would send, kept up to date with the size.
    loop_.output().sendLast(std::exchange(unsent_, {}) + std::string(loop_.signals().reset()));
    // At once: a terminal that does not read never holds the program.
    tcsetattr(STDIN_FILENO, TCSANOW, &shellModes_);
}

}  // namespace varno
