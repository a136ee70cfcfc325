#pragma once
// A file the printed reports go to instead of a printer (--print-to FILE):
// the UTF-8 text a spooler would get, or, for a name ending in ".pdf", a PDF
// document a report.
#include <memory>
#include <string>
#include <vector>

#include "printing/ReportDestination.h"

namespace varno {

class ReportFile : public ReportDestination {};

// A PDF document a report when the name ends in ".pdf", in any case; the
// reports' text otherwise.
std::unique_ptr<ReportFile> reportFileFor(const std::string& path);

}  // namespace varno
