/*
 * Complete lines released by JobText gather in lines_ while the unfinished one stays in text_, so
 * takeLines and size leave it out until finish adds it.
 */
#include "printing/JobCollector.h"

#include <utility>

namespace varno {

bool JobCollector::add(std::uint8_t code) {
    if (std::optional<std::string> line = text_.add(code)) {
        lines_ += *line;
        return true;
    }
    return false;
}

std::string JobCollector::takeLines() {
    return std::exchange(lines_, {});
}

std::string JobCollector::finish() {
    lines_ += text_.finish();
    text_ = JobText{};
    return std::exchange(lines_, {});
}

void JobCollector::discard() {
    text_ = JobText{};
    lines_.clear();
}

}  // namespace varno
