/*
 * Runs the poppler command-line tools on a document and turns what they print into fields, lines
 * and words that tests can compare. The three readers share one path: the words of a command are
 * quoted, run through the shell and their standard output collected, and a status other than 0 is
 * recorded as a test failure while the reader goes on with whatever output there was. The
 * fixture's SetUp tries both tools beforehand, so that a missing package shows as a skip or one
 * clear failure and not as failed comparisons.
 */
#include "Poppler.h"

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace varno::pdf {

namespace {

// Inside single quotes the shell takes every character as it is, except the quote itself. That one
// closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// The status is what pclose returns, a wait status and not a plain exit code, or -1 if the command
// could not be started. Compare it with 0 only.
struct CommandResult {
    std::string output;
    int status;
};

CommandResult run(const std::vector<std::string>& words) {
    std::string command;
    for (const std::string& word : words) {
        command += shellQuoted(word) + " ";
    }
    // The tools' warnings are dropped; a failure shows in the status.
    command += "2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {"", -1};
    }
    std::string output;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        // The buffer has no terminating zero, so the count says how much of it is text.
        output.append(buffer, count);
    }
    // pclose waits for the command to end. The loop above has read to the end of the output, so
    // the command is not held up by a full pipe.
    return {output, pclose(pipe)};
}

std::string ranOrEmpty(const std::vector<std::string>& words) {
    CommandResult result = run(words);
    EXPECT_EQ(result.status, 0) << words.front() << " failed on " << words.back();
    return result.output;
}

// There is one more part than there are separators: "a\nb\n" gives "a", "b" and "", and an empty
// text gives one empty part. The result is thus never empty, which pdfPageTexts relies on.
std::vector<std::string> splitted(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// A tool that is not there makes the shell itself end with a status other than 0.
bool installed(const std::string& tool) {
    return run({tool, "-v"}).status == 0;
}

}  // namespace

std::map<std::string, std::string> pdfInfo(const std::string& pdfPath) {
    std::map<std::string, std::string> fields;
    for (const std::string& line : splitted(ranOrEmpty({"pdfinfo", "-isodates", pdfPath}), '\n')) {
        // Only the first colon separates, so a date such as 1997-03-14T09:15:24Z keeps its own
        // colons.
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        // Skips the blanks that line up the values; a field with nothing after them is kept with
        // an empty value.
        const std::size_t value = line.find_first_not_of(' ', colon + 1);
        fields[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
    }
    return fields;
}

std::vector<std::vector<std::string>> pdfPageTexts(const std::string& pdfPath,
                                                   const PageGrid& grid) {
    // The crop starts at the left margin, so that column 0 is the first
    // column of the text; it reaches past the largest paper.
    const std::string text =
        ranOrEmpty({"pdftotext", "-layout", "-fixed", std::to_string(grid.cellWidth), "-x",
                    std::to_string(static_cast<int>(grid.left)), "-y", "0", "-W", "2000", "-H",
                    "2000", pdfPath, "-"});
    std::vector<std::string> pages = splitted(text, '\f');
    // Each page ends in a form feed, the last one too.
    pages.pop_back();
    std::vector<std::vector<std::string>> pageLines;
    for (const std::string& page : pages) {
        std::vector<std::string> lines = splitted(page, '\n');
        // The line end that closes the last line leaves an empty part behind it, which is not a
        // line of the page.
        if (!lines.empty() && lines.back().empty()) {
            lines.pop_back();
        }
        pageLines.push_back(lines);
    }
    return pageLines;
}

std::vector<std::vector<PdfWord>> pdfPageWords(const std::string& pdfPath) {
    const std::regex wordElement(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">([^<]*)</word>)re");
    std::vector<std::vector<PdfWord>> pages;
    std::istringstream xhtml(ranOrEmpty({"pdftotext", "-bbox", pdfPath, "-"}));
    std::string line;
    std::smatch match;
    while (std::getline(xhtml, line)) {
        // The list is added when the page element opens, so a page without words keeps its place
        // and the later ones keep their numbers.
        if (line.find("<page ") != std::string::npos) {
            pages.emplace_back();
        } else if (std::regex_search(line, match, wordElement) && !pages.empty()) {
            pages.back().push_back(
                PdfWord{match[3], std::stod(match[1].str()), std::stod(match[2].str())});
        }
    }
    return pages;
}

void PopplerTest::SetUp() {
    if (installed("pdftotext") && installed("pdfinfo")) {
        return;
    }
    const char* ci = std::getenv("CI");
    const std::string missing = "poppler-utils (pdftotext, pdfinfo) is not installed";
    // Only the exact value "true" counts. FAIL returns from the function, so the skip below is not
    // reached.
    if (ci != nullptr && std::string(ci) == "true") {
        FAIL() << missing << "; under CI=true the PDF documents must be read back";
    }
    GTEST_SKIP() << missing << ", so the PDF documents are not read back; install the Debian "
                 << "package poppler-utils";
}

}  // namespace varno::pdf
