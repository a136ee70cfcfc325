#pragma once
// The strings of the terminal's description that changed cells are written
// with, read once the terminal is set up.
#include <optional>

#include "terminal/ChangedCellWriter.h"

namespace varno {

// The controls of this terminal, or none where writing cells without
// ncurses could go wrong on it: a capability missing or padded, the bottom
// right cell scrolling the screen, attributes that take a cell of their
// own, or bold that cannot go with colours. `terminalColours` is 0 without
// colours.
std::optional<TerminalControls> terminfoControls(int terminalColours);

}  // namespace varno
