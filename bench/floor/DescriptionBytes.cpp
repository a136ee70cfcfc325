// The bytes of the floor's frames (a whole 30-year run, FloorFrames.h) as
// the program's display writes them on each terminal description, beside
// the floor's own bytes for them (raw xterm sequences on 256 colours, with
// EL only where the description erases in colour and column and row moves
// only where it has them): the program's at most 1.02 times the floor's on
// every description. The
// display draws on a pseudo-terminal with the description loaded through
// terminfo, with the session's modes at the start and the end.
// Without pacing; exit status 1 where a description misses the target or,
// under CI=true, is not installed (Debian's ncurses-term holds them).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FloorFrames.h"
#include "FloorPainter.h"
#include "linux/display/DisplayOnPty.h"
#include "linux/display/LoadedDescription.h"
#include "linux/display/TerminfoDescription.h"

namespace {

using namespace varno::bench;

constexpr double bytesTarget = 1.02;

// Those of the terminfo replay test.
const char* const descriptions[] = {
    "xterm",          "xterm-256color",
    "xterm-16color",  "xterm-color",
    "rxvt-unicode",   "rxvt-unicode-256color",
    "st-256color",    "vte-256color",
    "alacritty",      "konsole-256color",
    "gnome-256color", "putty-256color",
    "tmux-256color",  "screen-256color",
    "vt220",          "ansi",
    "xterm-direct",   "konsole-direct",
    "st-direct",      "alacritty-direct",
    "kitty-direct",   "vte-direct",
    "screen",         "vt100",
    "linux",
};

varno::ScreenImage imageOf(const CellGrid& grid) {
    varno::ScreenImage image;
    for (int i = 0; i < gridCells; ++i) {
        const auto at = static_cast<std::size_t>(i);
        image.at(i / gridColumns + 1, i % gridColumns + 1) = {
            grid.codes[at], static_cast<std::uint8_t>(grid.colours[at] & 15),
            static_cast<std::uint8_t>(grid.colours[at] >> 4 & 7)};
    }
    image.cursorRow = grid.cursorRow;
    image.cursorColumn = grid.cursorColumn;
    return image;
}

long floorBytes(FloorTerminal terminal) {
    FloorPainter painter(terminal);
    std::string bytes;
    painter.start(bytes);
    for (std::size_t i = 0; i < floorStepCount; ++i) {
        painter.paint(gridOf(floorSteps[i]), bytes);
    }
    FloorPainter::finish(bytes);
    return static_cast<long>(bytes.size());
}

// The session's modes at the start and the end (the alternate screen, the
// keypad, meta keys, the cursor visible, the attributes off), and the frames
// in between.
long programBytes(const varno::TerminalDescription& read) {
    using varno::TermString;
    long bytes = 0;
    for (const TermString mode :
         {TermString::AlternateScreenOn, TermString::KeypadOn, TermString::MetaOn,
          TermString::CursorVisible, TermString::AttributesOff, TermString::ColoursOff,
          TermString::AlternateScreenOff, TermString::KeypadOff}) {
        bytes += static_cast<long>(read.sendable(mode).size());
    }
    varno::DisplayOnPty display(gridRows, gridColumns);
    bytes += static_cast<long>(display.firstFrame().size());
    for (std::size_t i = 0; i < floorStepCount; ++i) {
        bytes += static_cast<long>(display.present(imageOf(gridOf(floorSteps[i]))).size());
    }
    return bytes;
}

}  // namespace

int main() {
    // The colours as the descriptions have them.
    unsetenv("COLORTERM");
    unsetenv("NO_COLOR");
    std::printf("%zu frames of a 30-year run, the program against its floor:\n", floorStepCount);
    int status = 0;
    for (const char* name : descriptions) {
        const varno::LoadedDescription description(name);
        if (!description.loaded()) {
            std::printf("  %-22s not installed (Debian: ncurses-term)\n", name);
            const char* ci = std::getenv("CI");
            if (ci != nullptr && std::string(ci) == "true") {
                status = 1;
            }
            continue;
        }
        const varno::TerminalDescription read = varno::readLoadedDescription(STDERR_FILENO);
        FloorTerminal terminal;
        // Without colours, erasing leaves the terminal's own colours, which
        // the program shows then.
        terminal.erasesInColour = read.flag(varno::TermFlag::ErasesInColour) ||
                                  read.string(varno::TermString::SetBackground) == nullptr;
        terminal.movesAlongLines = read.string(varno::TermString::ColumnAddress) != nullptr &&
                                   read.string(varno::TermString::RowAddress) != nullptr;
        const long floor = floorBytes(terminal);
        const long program = programBytes(read);
        const double ratio = static_cast<double>(program) / static_cast<double>(floor);
        const bool met = ratio <= bytesTarget;
        std::printf("  %-22s %7ld bytes, floor %7ld%s, ratio %.3f (target %.2f): %s\n", name,
                    program, floor, terminal.erasesInColour ? "" : " (no bce)", ratio, bytesTarget,
                    met ? "met" : "MISSED");
        if (!met) {
            status = 1;
        }
    }
    return status;
}
