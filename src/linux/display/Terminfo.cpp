#include "linux/display/Terminfo.h"

#include <curses.h>
#include <term.h>

namespace varno {

const char* terminfoString(const char* name) {
    const char* value = tigetstr(name);
    // (char*) -1 marks a name that is not a string capability.
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
        return nullptr;
    }
    return value;
}

}  // namespace varno
