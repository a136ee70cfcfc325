#include "linux/printer/PrinterInterrupts.h"

#include "platform/Failures.h"
#include "platform/Keyboard.h"

namespace varno {

void PrinterInterrupts::fromNow() {
    countBefore_ = signals_.terminationCount();
    breakCheck_ = {};
}

WaitCut PrinterInterrupts::pending() const {
    if (signals_.terminationCount() != countBefore_) {
        return WaitCut::Ending;
    }
    if (breakCheck_ && breakCheck_()) {
        return WaitCut::Break;
    }
    return WaitCut::None;
}

void PrinterInterrupts::raise(WaitCut cut) const {
    if (cut == WaitCut::Break) {
        throw BreakTyped{};
    }
    throw ProgramExit(exitStatusForSignal(signals_.terminationSignal()));
}

}  // namespace varno
