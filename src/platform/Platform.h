#pragma once
#include "platform/Clock.h"
#include "platform/Keyboard.h"
#include "platform/PrinterPort.h"
#include "platform/Speaker.h"
#include "platform/Terminal.h"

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
