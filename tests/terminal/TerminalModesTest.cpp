// The cursor's modes from what the description has, the window size
// control, and what the program says when it cannot read a description.
#include "terminal/TerminalModes.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace varno {
namespace {

// A set string is used only together with the string that undoes it, and shape and colour are
// judged apart. Both results put the shape before the colour.
TEST(CursorModesTest, SetOnlyWhatCanBeUndone) {
    const CursorStrings all{"\x1b[3 q", "\x1b[0 q", "\x1b]12;rgb:00/aa/00\x07", "\x1b]112\x07"};
    struct Case {
        const char* what;
        CursorStrings strings;
        bool colours;
        const char* type;
        const char* set;
        const char* reset;
    };
    // The colour also needs a terminal with colours, while the shape does not. For types that
    // begin with rxvt-unicode the colour strings are supplied even when the description has none,
    // but still only with colours. The match is at the start of the name, so my-rxvt-unicode gets
    // nothing.
    const Case cases[] = {
        {"shape and colour", all, true, "xterm-256color", "\x1b[3 q\x1b]12;rgb:00/aa/00\x07",
         "\x1b[0 q\x1b]112\x07"},
        {"no colours: the shape alone", all, false, "xterm-256color", "\x1b[3 q", "\x1b[0 q"},
        {"a shape that cannot be undone", {"\x1b[3 q", "", "", ""}, true, "xterm", "", ""},
        {"a colour that cannot be undone", {"", "", "\x1b]12;x\x07", ""}, true, "xterm", "", ""},
        {"nothing", {}, true, "vt100", "", ""},
        {"rxvt-unicode: OSC 12 unsaid",
         {},
         true,
         "rxvt-unicode-256color",
         "\x1b]12;rgb:00/aa/00\x07",
         "\x1b]112\x07"},
        {"rxvt-unicode without colours", {}, false, "rxvt-unicode", "", ""},
        {"a type that only contains the name", {}, true, "my-rxvt-unicode", "", ""},
    };
    for (const Case& c : cases) {
        const CursorModes modes = cursorModesOf(c.strings, c.colours, c.type);
        EXPECT_EQ(modes.set, c.set) << c.what;
        EXPECT_EQ(modes.reset, c.reset) << c.what;
    }
}

// Rows come before columns, in the arguments as in the sequence; the second size, 24 by 132, would
// show a fixed number or a swap.
TEST(WindowSizeControlTest, IsXtermsResize) {
    EXPECT_EQ(windowSizeControl(25, 80), "\x1b[8;25;80t");
    EXPECT_EQ(windowSizeControl(24, 132), "\x1b[8;24;132t");
}

// The type is looked at first: null or empty means TERM is not set, whatever the error codes are.
// Then -1 from setupterm means that no database was found, and 0 that this entry could not be had.
TEST(UnreadableDescriptionTest, SaysWhatIsWrongAndWhatToDo) {
    struct Case {
        const char* type;
        int setuptermError;
        int systemError;
        const char* message;
    };
    // For a result of 0 the system error decides: ENOENT or 0 means the type is unknown, and the
    // advice is to install or choose another. Other errors, such as EMFILE or EACCES, are reported
    // in the system's own words, so these expectations depend on its English messages.
    const Case cases[] = {
        {nullptr, -1, ENOENT, "TERM is not set"},
        {"", -1, 0, "TERM is not set"},
        {"no-such-terminal", 0, ENOENT,
         "no description of the terminal type \"no-such-terminal\": install ncurses-term, or set "
         "TERM to a type this system knows"},
        {"xterm-kitty", 0, 0,
         "no description of the terminal type \"xterm-kitty\": install ncurses-term, or set TERM "
         "to a type this system knows"},
        {"tmux-256color", 0, EMFILE,
         "cannot read the description of the terminal type \"tmux-256color\": Too many open files"},
        {"xterm", 0, EACCES,
         "cannot read the description of the terminal type \"xterm\": Permission denied"},
        {"xterm", -1, ENOENT,
         "no terminal descriptions (terminfo) are installed: install ncurses-base"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unreadableDescription(c.type, c.setuptermError, c.systemError), c.message)
            << (c.type != nullptr ? c.type : "unset");
    }
}

}  // namespace
}  // namespace varno
