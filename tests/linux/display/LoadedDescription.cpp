/*
 * Loads a terminfo description, extended names included, as the current terminal and frees it only
 * if loading succeeded.
 */
#include "linux/display/LoadedDescription.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace varno {

LoadedDescription::LoadedDescription(const char* name) {
    use_extended_names(TRUE);
    int error = 0;
    loaded_ = setupterm(name, STDERR_FILENO, &error) == OK;
}

LoadedDescription::~LoadedDescription() {
    if (loaded_) {
        del_curterm(cur_term);
    }
}

}  // namespace varno
