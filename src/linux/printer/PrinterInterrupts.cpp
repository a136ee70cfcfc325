#include "linux/printer/PrinterInterrupts.h"

#include "platform/Failures.h"
#include "platform/Keyboard.h"

namespace varno {

WaitCut PrinterInterrupts::pending() {
    try {
        // A look without sleeping: a Ctrl+C among the keys read, or a signal.
        if (ending_) {
            ending_->sleep(-1, 0, std::chrono::milliseconds(0));
        } else {
            loop_.breakableWait().sleep(-1, 0, std::chrono::milliseconds(0));
        }
    } catch (const BreakTyped&) {
        return WaitCut::Break;
    } catch (const ProgramExit& exit) {
        endingStatus_ = exit.status();
        return WaitCut::Ending;
    }
    return WaitCut::None;
}

void PrinterInterrupts::raise(WaitCut cut) const {
    if (cut == WaitCut::Break) {
        throw BreakTyped{};
    }
    throw ProgramExit(endingStatus_);
}

}  // namespace varno
