#pragma once
// The paper a report is printed on: the system's default paper, as libpaper
// decides it, among the two sizes the program prints on.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace varno::pdf {

enum class PaperSize { A4, Letter };

// A paper's width and height in PostScript points (1/72 inch).
struct PaperDimensions {
    double width;
    double height;
};

PaperDimensions paperDimensions(PaperSize paper);

// The paper that a PAPERSIZE environment variable (when set and not empty)
// names, or else the first word of the text of /etc/papersize (where `#`
// starts a comment to the end of its line): "a4" or "letter", in any case.
// Letter when neither names a paper, and also when the name chosen is one of
// the others libpaper knows (legal, a3, ...) or none at all: Letter is
// libpaper's own default. A name set in PAPERSIZE is the one chosen even
// when it is unknown; the file is only read when PAPERSIZE is unset.
PaperSize paperSizeFrom(std::optional<std::string_view> papersizeVariable,
                        std::optional<std::string_view> papersizeFile);

// The system's default paper: the real PAPERSIZE, else the file PAPERCONF
// names, else /etc/papersize. Only a regular file is read, opened without
// waiting (a FIFO, a device is never read) and only its first
// paperFileLimit bytes; a file PAPERCONF names that cannot be read so is
// passed over, and `ignored` says why (empty otherwise).
PaperSize systemPaperSize(std::string& ignored);

// What is read of a paper file at most: the name is on its first lines.
inline constexpr std::size_t paperFileLimit = 4096;

}  // namespace varno::pdf
