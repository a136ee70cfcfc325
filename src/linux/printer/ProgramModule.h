#pragma once
// The program's own modules (the PDF writer, the spooler's client), loaded
// when first needed: where they are, and whether a file is one that can be
// loaded without harm.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace varno {

// Where a module is: `fromProgram` relative to the running program's folder
// (as /proc/self/exe names it); without /proc, `installed`, the place the
// program was built to be installed with, never one relative to the working
// folder.
std::string moduleBesideProgram(const char* fromProgram, const char* installed);

// Why the module at `path` must not be loaded, or nothing: a path that is not
// absolute, a file that is not a whole shared object of this machine's kind
// (a segment beyond its end, as in a file cut short, would end the program by
// SIGBUS when touched). `what` names the module in the reason.
std::optional<std::string> moduleFault(const std::string& path, const std::string& what);

// The addresses of `entries` in the module at `path`, one for each name in
// order: the module is checked (moduleFault), loaded and kept loaded to the
// program's end. Empty, with `why` set, when it must not or cannot be loaded
// or lacks one of them.
std::vector<void*> programModuleEntries(const std::string& path, const std::string& what,
                                        std::initializer_list<const char*> entries,
                                        std::string& why);

}  // namespace varno
