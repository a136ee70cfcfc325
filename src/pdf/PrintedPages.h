#pragma once
// The pages a line printer prints from a print job's text (UTF-8, lines
// ending in CR LF, a form feed before each new page), as lines of character
// cells: a line's character at column c (from 0) is line[c].
#include <string>
#include <string_view>
#include <vector>

namespace varno::pdf {

using PrintedLine = std::u32string;
using PrintedPage = std::vector<PrintedLine>;

// The job's pages, as the printer moves over them:
// - a page starts with the job and at each form feed, but only when
//   something follows: an empty job has no page, and a form feed at the end
//   starts none; the form feed also returns to column 0;
// - a line feed ends the line, with or without a carriage return before it;
//   text after the page's last line feed is its last line;
// - a carriage return alone returns to column 0, and a backspace goes one
//   column back: what is printed then strikes over the line, a character
//   taking the place of the one it covers, a blank leaving it;
// - a tab moves on to the next multiple of 8 columns;
// - the other control characters (and delete) print nothing;
// - every other character takes one column. A line keeps its trailing blanks.
std::vector<PrintedPage> printedPages(std::string_view jobText);

}  // namespace varno::pdf
