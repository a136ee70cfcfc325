/*
 * Simulates a print head moving over a page: each decoded character either moves the head or
 * strikes a cell, and finished lines and pages are collected on the way. The head's column is kept
 * apart from the line's length, which is what makes overstriking and tabs work.
 */
#include "pdf/PrintedPages.h"

#include "pdf/Utf8.h"

namespace varno::pdf {

namespace {

constexpr char32_t backspace = U'\b';
constexpr char32_t tab = U'\t';
constexpr char32_t lineFeed = U'\n';
constexpr char32_t formFeed = U'\f';
constexpr char32_t carriageReturn = U'\r';
constexpr char32_t blank = U' ';
constexpr char32_t deleteCharacter = U'\x7F';
constexpr std::size_t tabWidth = 8;

// The print head over the page being printed.
class PrintHead {
  public:
    void print(char32_t character) {
        // Set for control characters too, so two form feeds in a row give a blank page between
        // them.
        something_ = true;
        switch (character) {
            case formFeed:
                endPage();
                return;
            case lineFeed:
                page_.push_back(std::move(line_));
                // A moved-from string has no specified content, so it is emptied explicitly.
                line_.clear();
                column_ = 0;
                return;
            case carriageReturn:
                column_ = 0;
                return;
            case backspace:
                column_ = column_ == 0 ? 0 : column_ - 1;
                return;
            case tab:
                // From column 5 to 8, and from 8 to 16. No cells are added until something is
                // struck there.
                column_ = (column_ / tabWidth + 1) * tabWidth;
                return;
            default:
                break;
        }
        if (character < blank || character == deleteCharacter) {
            return;
        }
        strike(character);
    }

    std::vector<PrintedPage> finish() {
        if (something_) {
            endPage();
        }
        return std::move(pages_);
    }

  private:
    void strike(char32_t character) {
        // After "A", a tab and "B", the head is at column 8 of a line one cell long: the line
        // grows to 9 cells, with 1 to 7 blank.
        if (column_ >= line_.size()) {
            line_.resize(column_ + 1, blank);
        }
        if (character != blank) {
            line_[column_] = character;
        }
        ++column_;
    }

    void endPage() {
        // A line that the form feed cuts off before its line feed is printed too.
        if (!line_.empty()) {
            page_.push_back(std::move(line_));
        }
        pages_.push_back(std::move(page_));
        page_.clear();
        line_.clear();
        column_ = 0;
        // A form feed at the end of the job thus leaves nothing for finish to add.
        something_ = false;
    }

    std::vector<PrintedPage> pages_;
    PrintedPage page_;
    PrintedLine line_;
    std::size_t column_ = 0;
    // Whether anything came since the page began.
    bool something_ = false;
};

}  // namespace

std::vector<PrintedPage> printedPages(std::string_view jobText) {
    PrintHead head;
    for (const char32_t character : decodeUtf8(jobText)) {
        head.print(character);
    }
    return head.finish();
}

}  // namespace varno::pdf
