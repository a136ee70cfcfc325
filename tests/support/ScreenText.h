#pragma once
// Reading the screen as text: a row of the console's grid or of an image the
// terminal was shown, with its trailing blanks dropped or all 80 columns.
#include <string>

#include "console/ScreenModel.h"
#include "platform/ScreenImage.h"

namespace varno::testing {

inline std::string withoutTrailingBlanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A row of the screen model, trailing blanks dropped (code page 437 bytes).
inline std::string trimmedRow(const ScreenModel& screen, int row) {
    return withoutTrailingBlanks(screen.rowText(row));
}

// The 80 characters of a row of a presented image, trailing blanks kept.
inline std::string fullImageRow(const ScreenImage& image, int row) {
    std::string text;
    for (int column = 1; column <= screenColumns; ++column) {
        text += static_cast<char>(image.at(row, column).code);
    }
    return text;
}

// A row of a presented image, trailing blanks dropped.
inline std::string imageRow(const ScreenImage& image, int row) {
    return withoutTrailingBlanks(fullImageRow(image, row));
}

// A text at a 1-based column of an otherwise empty row, as a row with its
// trailing blanks dropped reads.
inline std::string placed(int column, const std::string& text) {
    return std::string(column - 1, ' ') + text;
}

}  // namespace varno::testing
