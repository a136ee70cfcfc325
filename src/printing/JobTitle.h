#pragma once
// The title a print job is handed to the spooler with: it tells the jobs of
// a session apart and sorts them by the time they were printed, such as
// "VARNO report 2026-03-14 09:15:24 A. BORROWER". The time comes before the
// name so that a file named after the title keeps it even when the name is
// long (cups-pdf cuts its file names at 64 characters).
#include <ctime>
#include <string>
#include <string_view>

namespace varno {

// The longest title the spooler takes (a name of IPP: 255 octets).
constexpr std::size_t longestJobTitle = 255;

// The title of a job named `name` (code page 437, as typed) started at the
// local time `started`. The name keeps only its printable characters, in
// UTF-8, without blanks at either end, shortened to fit; an empty name is
// left out.
std::string printJobTitle(std::string_view name, const std::tm& started);

}  // namespace varno
