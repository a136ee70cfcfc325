/*
 * Chooses between A4 and Letter and gives their sizes in points. systemPaperSize gathers the
 * environment and the file's text, and paperSizeFrom decides from those values alone, so the
 * decision can be exercised without touching the system. Whatever is not recognised as A4 ends as
 * Letter.
 */
#include "pdf/PaperSize.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace varno::pdf {

namespace {

constexpr std::string_view papersizeFilePath = "/etc/papersize";
constexpr std::string_view wordBlanks = " \t\r\n\v\f";

// A4 is 210 x 297 mm; a point is 25.4 / 72 mm.
constexpr double pointsPerMillimetre = 72.0 / 25.4;
// About 595.28 x 841.89 points.
constexpr PaperDimensions a4 = {210 * pointsPerMillimetre, 297 * pointsPerMillimetre};
constexpr PaperDimensions letter = {8.5 * 72, 11 * 72};

// The first word of the file's text, comments left out.
std::string_view firstWord(std::string_view text) {
    while (!text.empty()) {
        const std::size_t lineEnd = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, lineEnd);
        // The comment is cut off before the search for a word, so "# a4" followed by a line
        // "letter" gives "letter".
        line = line.substr(0, std::min(line.find('#'), line.size()));
        const std::size_t start = line.find_first_not_of(wordBlanks);
        if (start != std::string_view::npos) {
            line.remove_prefix(start);
            return line.substr(0, std::min(line.find_first_of(wordBlanks), line.size()));
        }
        // The last line may lack a line feed; lineEnd + 1 would then lie beyond the text, which
        // remove_prefix does not allow.
        text.remove_prefix(std::min(lineEnd + 1, text.size()));
    }
    return {};
}

// Only the first name is lowered, and only its ASCII letters, so the second must be in lower case
// already. Names of different lengths never match.
bool sameNameIgnoringCase(std::string_view name, std::string_view lowerCaseName) {
    return std::equal(name.begin(), name.end(), lowerCaseName.begin(), lowerCaseName.end(),
                      [](char a, char b) {
                          return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
                      });
}

// A file that cannot be opened gives no value, which paperSizeFrom treats like a file naming no
// paper.
std::optional<std::string> fileText(std::string_view path) {
    std::ifstream file{std::string(path), std::ios::binary};
    if (!file) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

PaperDimensions paperDimensions(PaperSize paper) {
    return paper == PaperSize::A4 ? a4 : letter;
}

PaperSize paperSizeFrom(std::optional<std::string_view> papersizeVariable,
                        std::optional<std::string_view> papersizeFile) {
    std::string_view name;
    if (papersizeVariable && !papersizeVariable->empty()) {
        name = *papersizeVariable;
    } else if (papersizeFile) {
        name = firstWord(*papersizeFile);
    }
    return sameNameIgnoringCase(name, "a4") ? PaperSize::A4 : PaperSize::Letter;
}

PaperSize systemPaperSize() {
    const char* variable = std::getenv("PAPERSIZE");
    if (variable != nullptr && *variable != '\0') {
        return paperSizeFrom(variable, std::nullopt);
    }
    // libpaper reads the file PAPERCONF names instead, when it names one.
    const char* otherFile = std::getenv("PAPERCONF");
    const std::optional<std::string> file =
        fileText(otherFile != nullptr && *otherFile != '\0' ? otherFile : papersizeFilePath);
    // The view points into `file`, which lives until the decision is made.
    return paperSizeFrom(std::nullopt,
                         file ? std::optional<std::string_view>(*file) : std::nullopt);
}

}  // namespace varno::pdf
