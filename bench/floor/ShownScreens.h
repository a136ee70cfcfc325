#pragma once
// The screens a program showed on a terminal: its bytes replayed on the
// terminal model, taken at the moments it stood still, and compared.
#include <string>
#include <string_view>
#include <vector>

#include "support/TerminalModel.h"

namespace varno::bench {

using testing::ShownCell;
using testing::ShownScreen;

// The screens shown after the first `ends[i]` bytes of the output, each
// only once when two in a row look the same. The model's problems with the
// bytes are added to `problems`.
std::vector<ShownScreen> screensAt(std::string_view output, std::vector<std::size_t> ends,
                                   std::vector<std::string>& problems);

// Whether two screens look the same: the characters, their colours and
// attributes (blanks by their background only) and the cursor. The digits of
// the menu's clock may differ: they show when each ran.
bool lookTheSame(const ShownScreen& a, const ShownScreen& b);

// Where two screens first differ, for a message.
std::string firstDifference(const ShownScreen& a, const ShownScreen& b);

}  // namespace varno::bench
