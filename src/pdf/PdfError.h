#pragma once
// Why a PDF document could not be written, as a sentence the caller can show:
// "cannot create /tmp/x/report.pdf: No such file or directory".
#include <stdexcept>

namespace varno::pdf {

class PdfError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace varno::pdf
