/*
 * Trims the oldest bytes before each append, so kept_ never outgrows the capacity, and looks for
 * the last line only when asked.
 */
#include "printing/MessageTail.h"

namespace varno {

void MessageTail::add(std::string_view bytes) {
    if (bytes.size() >= capacity_) {
        kept_.assign(bytes.substr(bytes.size() - capacity_));
        return;
    }
    // With capacity 10, 8 bytes kept and 5 arriving, room is 5, so the 3 oldest go.
    const std::size_t room = capacity_ - bytes.size();
    if (kept_.size() > room) {
        kept_.erase(0, kept_.size() - room);
    }
    kept_ += bytes;
}

std::string MessageTail::lastLine() const {
    std::size_t end = kept_.find_last_not_of("\r\n ");
    if (end == std::string::npos) {
        return {};
    }
    ++end;
    // Without a line feed the line starts at the oldest kept byte, which may be mid-line.
    const std::size_t newline = kept_.find_last_of('\n', end - 1);
    const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
    std::string line = kept_.substr(start, end - start);
    // A carriage return inside the line overwrites what came before it on a terminal.
    if (const std::size_t cr = line.find_last_of('\r'); cr != std::string::npos) {
        line.erase(0, cr + 1);
    }
    return line;
}

}  // namespace varno
