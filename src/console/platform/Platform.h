#pragma once
#include "console/platform/Clock.h"
#include "console/platform/Keyboard.h"
#include "console/platform/PrinterPort.h"
#include "console/platform/Speaker.h"
#include "console/platform/Terminal.h"

namespace varno {

// Everything the program needs from outside, behind small interfaces: the real
// Linux pieces in the program, in-memory ones in the tests.
struct Platform {
    Terminal& terminal;
    Keyboard& keyboard;
    Clock& clock;
    Speaker& speaker;
    PrinterPort& printer;
    KeyboardLocks& locks;
};

}  // namespace varno
