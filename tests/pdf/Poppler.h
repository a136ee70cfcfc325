#pragma once
// Reading a PDF document back with poppler-utils (pdftotext, pdfinfo), as a
// person would check it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pdf/PageGrid.h"

namespace varno::pdf {

// A word of a page and where pdftotext finds it, in points from the paper's
// top left corner.
struct PdfWord {
    std::string text;
    double xMin;
    double yMin;
};

// The fields pdfinfo shows ("Title", "Pages", "Page size", ...), dates in ISO 8601.
std::map<std::string, std::string> pdfInfo(const std::string& pdfPath);

// The text of each page as `pdftotext -layout` lays it out on the grid's
// columns (-fixed with its cell width, from its left margin on), one string
// a line, without the line ends.
std::vector<std::vector<std::string>> pdfPageTexts(const std::string& pdfPath,
                                                   const PageGrid& grid);

// The words of each page, with where they lie (`pdftotext -bbox`).
std::vector<std::vector<PdfWord>> pdfPageWords(const std::string& pdfPath);

// For the tests that read documents back: skipped, with the reason, when
// poppler-utils is missing; failed instead under CI=true.
class PopplerTest : public ::testing::Test {
  protected:
    void SetUp() override;
};

}  // namespace varno::pdf
