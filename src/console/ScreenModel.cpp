#include "console/ScreenModel.h"

#include <algorithm>

namespace varno {

ScreenModel::ScreenModel() {
    clearScreen();
}

void ScreenModel::writeChar(std::uint8_t code) {
    if (column_ == pendingWrapColumn) {
        lineEnd();
    }
    Cell& target = image_.at(row_, column_);
    target.code = code;
    target.foreground = static_cast<std::uint8_t>(foreground_);
    target.background = static_cast<std::uint8_t>(background_);
    ++column_;
}

void ScreenModel::lineEnd() {
    column_ = 1;
    if (row_ < textWindowBottom) {
        ++row_;
    } else {
        scrollTextWindow();
    }
}

void ScreenModel::scrollTextWindow() {
    for (int row = 1; row < textWindowBottom; ++row) {
        image_.cells[row - 1] = image_.cells[row];
    }
    const Cell blank{' ', static_cast<std::uint8_t>(foreground_),
                     static_cast<std::uint8_t>(background_)};
    image_.cells[textWindowBottom - 1].fill(blank);
    ++scrolls_;
}

void ScreenModel::moveCursor(int row, int column) {
    row_ = std::clamp(row, 1, screenRows);
    column_ = std::clamp(column, 1, screenColumns);
}

void ScreenModel::setColours(int foreground, int background) {
    foreground_ = foreground & 15;
    background_ = background & 15;
}

void ScreenModel::clearScreen() {
    const Cell blank{' ', static_cast<std::uint8_t>(foreground_),
                     static_cast<std::uint8_t>(background_)};
    for (auto& row : image_.cells) {
        row.fill(blank);
    }
    row_ = 1;
    column_ = 1;
}

std::string ScreenModel::rowText(int row) const {
    std::string text;
    text.reserve(screenColumns);
    for (const Cell& c : image_.cells[row - 1]) {
        text.push_back(static_cast<char>(c.code));
    }
    return text;
}

const ScreenImage& ScreenModel::image() {
    image_.cursorRow = row_;
    image_.cursorColumn = std::min(column_, screenColumns);
    return image_;
}

}  // namespace varno
