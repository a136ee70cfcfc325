/*
 * Chooses between A4 and Letter from the environment or from a small text file. systemPaperSize()
 * gathers the inputs, reading the file through fileText() only when PAPERSIZE gives nothing.
 * paperSizeFrom() then decides on the text alone, without touching the system.
 */
#include "pdf/PaperSize.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace varno::pdf {

namespace {

constexpr std::string_view papersizeFilePath = "/etc/papersize";
constexpr std::string_view wordBlanks = " \t\r\n\v\f";

// A4 is 210 x 297 mm; a point is 25.4 / 72 mm.
constexpr double pointsPerMillimetre = 72.0 / 25.4;
constexpr PaperDimensions a4 = {210 * pointsPerMillimetre, 297 * pointsPerMillimetre};
constexpr PaperDimensions letter = {8.5 * 72, 11 * 72};

// The first word of the file's text, comments left out.
std::string_view firstWord(std::string_view text) {
    // One line a turn, cut at its `#`: "# paper", an empty line and " a4 # default" give "a4" on
    // the third turn.
    while (!text.empty()) {
        const std::size_t lineEnd = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, lineEnd);
        line = line.substr(0, std::min(line.find('#'), line.size()));
        const std::size_t start = line.find_first_not_of(wordBlanks);
        if (start != std::string_view::npos) {
            line.remove_prefix(start);
            return line.substr(0, std::min(line.find_first_of(wordBlanks), line.size()));
        }
        // The last line may have no line feed; lineEnd + 1 would then pass the end of the text,
        // which remove_prefix does not allow.
        text.remove_prefix(std::min(lineEnd + 1, text.size()));
    }
    return {};
}

// Only `name` is folded, so `lowerCaseName` must be in lower case already. Names of different
// lengths differ: "a4x" is not "a4".
bool sameNameIgnoringCase(std::string_view name, std::string_view lowerCaseName) {
    return std::equal(name.begin(), name.end(), lowerCaseName.begin(), lowerCaseName.end(),
                      [](char a, char b) {
                          return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
                      });
}

// The first paperFileLimit bytes of a regular file, or why it was not read.
struct FileText {
    std::optional<std::string> text;
    std::string why;
};

FileText fileText(const std::string& path) {
    // O_NONBLOCK keeps the opening of a FIFO from waiting for a writer, and O_NOCTTY keeps a
    // terminal from becoming the program's own. The type is then asked of the open descriptor, so
    // it is that of the very file that is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return {std::nullopt, std::strerror(errno)};
    }
    FileText out;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        out.why = "not a regular file";
    } else {
        std::string text(paperFileLimit, '\0');
        std::size_t got = 0;
        // A read may bring less than was asked for, so the loop goes on until the buffer is full
        // or a read of 0 bytes marks the end.
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                out.why = std::strerror(errno);
                break;
            }
            if (n == 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        // An error part of the way drops what was already read: a name cut short could pass for
        // another.
        if (out.why.empty()) {
            text.resize(got);
            out.text = std::move(text);
        }
    }
    ::close(fd);
    return out;
}

}  // namespace

PaperDimensions paperDimensions(PaperSize paper) {
    return paper == PaperSize::A4 ? a4 : letter;
}

PaperSize paperSizeFrom(std::optional<std::string_view> papersizeVariable,
                        std::optional<std::string_view> papersizeFile) {
    std::string_view name;
    // An empty variable counts as unset. One such as "legal" is taken as the name, gives Letter,
    // and leaves the file unused.
    if (papersizeVariable && !papersizeVariable->empty()) {
        name = *papersizeVariable;
    } else if (papersizeFile) {
        name = firstWord(*papersizeFile);
    }
    return sameNameIgnoringCase(name, "a4") ? PaperSize::A4 : PaperSize::Letter;
}

PaperSize systemPaperSize(std::string& ignored) {
    ignored.clear();
    const char* variable = std::getenv("PAPERSIZE");
    if (variable != nullptr && *variable != '\0') {
        return paperSizeFrom(variable, std::nullopt);
    }
    // libpaper reads the file PAPERCONF names instead, when it names one.
    const char* otherFile = std::getenv("PAPERCONF");
    const bool named = otherFile != nullptr && *otherFile != '\0';
    const FileText file = fileText(named ? otherFile : std::string(papersizeFilePath));
    // Only a file the user named is reported; without PAPERCONF, a missing /etc/papersize quietly
    // gives Letter.
    if (named && !file.text) {
        ignored =
            "the paper file " + std::string(otherFile) + " (PAPERCONF) was not read: " + file.why;
    }
    return paperSizeFrom(std::nullopt,
                         file.text ? std::optional<std::string_view>(*file.text) : std::nullopt);
}

}  // namespace varno::pdf
