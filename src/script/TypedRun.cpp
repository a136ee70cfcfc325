/*
 * Feeds queued characters to the screen loop as keystrokes and hands printer text to a callback
 * line by line. When the queue is empty and a key is awaited, an exception unwinds the loop and
 * run() takes that as a normal end.
 */
#include "script/TypedRun.h"

#include "shell/ScreenLoop.h"

namespace varno {

void TypedKeys::type(std::string_view text) {
    for (const char c : text) {
        keys_.push_back(Key::character(c));
    }
}

std::optional<Key> TypedKeys::poll() {
    if (keys_.empty()) {
        return std::nullopt;
    }
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

bool TypedKeys::waitForKey(std::optional<SteadyTime>) {
    if (keys_.empty()) {
        // Ignores the deadline: no key could arrive later, so waiting would never end.
        throw AnswersTypedOut();
    }
    return true;
}

bool TypedKeys::pauseUntil(SteadyTime end, BreakInPause) {
    // Time never runs backwards: at 9, a pause until 5 leaves 9.
    now_ = std::max(now_, end);
    return false;
}

PrinterOutcome TextPrinter::send(std::uint8_t byte) {
    if (auto line = text_.add(byte)) {
        lines_(*line);
    }
    return std::nullopt;
}

PrinterOutcome TextPrinter::endJob() {
    lines_(text_.finish());
    return std::nullopt;
}

TypedRun::TypedRun(Clock& today, std::function<void(std::string_view)> printed)
    : clock_(today, keys_),
      printer_(std::move(printed)),
      platform_{terminal_, keys_, clock_, speaker_, printer_, locks_},
      console_(platform_),
      session_(console_) {}

std::vector<std::string> TypedRun::run() {
    try {
        runScreenLoop(session_, EntryPoint::ColdStart);
    } catch (const AnswersTypedOut&) {
    }
    // A report still open is complete now.
    console_.endPrintJob();
    return session_.failureNotes;
}

}  // namespace varno
