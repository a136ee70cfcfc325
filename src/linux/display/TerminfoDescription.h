#pragma once
// The one reader of terminfo: the description that setupterm loaded, read
// once into a TerminalDescription value, which the session, the display and
// the key decoder then use.
#include "terminal/TerminalDescription.h"

namespace varno {

// Every capability of the description loaded now (setupterm), and the
// output speed of the terminal on `fd` for its padding.
TerminalDescription readLoadedDescription(int fd);

}  // namespace varno
