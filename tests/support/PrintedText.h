#pragma once
// The printer's text as lines: each line the printer receives ends with CR LF.
#include <string>
#include <vector>

namespace varno::testing {

// The printed text cut at its line ends; the text after the last one is dropped.
inline std::vector<std::string> printedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// The text the printer receives for these lines, each ended with CR LF.
inline std::string printerText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

}  // namespace varno::testing
