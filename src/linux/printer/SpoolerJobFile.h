#pragma once
// The whole text of a job in a file of its own that nobody else can reach (a
// memory file, or else an unlinked temporary file), ready to be read from
// its start: what `lp` reads holds all of the report before `lp` starts, so
// that `lp` can never see an end of its input before the report's end.
#include <string_view>

namespace varno {

struct JobFile {
    // Open on the text, to be read from its first byte; -1 when it failed.
    int fd = -1;
    // The errno of the failure.
    int error = 0;
};

// The job's file, which the caller closes.
JobFile jobFileHolding(std::string_view text);

}  // namespace varno
