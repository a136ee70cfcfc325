#include "linux/printer/FilePrinter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "linux/system/BoundedWrite.h"

namespace varno {

namespace {

// Read and write for all, less the user's umask, as the shell's > makes it.
constexpr mode_t newFileMode = 0666;

}  // namespace

std::optional<PrinterFailureKind> FilePrinter::open(std::string_view) {
    closeFile();
    text_ = JobText{};
    // The path the user named is taken as it is, symbolic links included, as
    // a shell's redirection takes it. It is never opened for reading, never
    // made the controlling terminal, and a FIFO without a reader does not
    // make the open wait; anything but a regular file is refused.
    const int fd =
        ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
               newFileMode);
    if (fd < 0) {
        problems_.push_back("cannot print to " + path_ + ": " + std::strerror(errno));
        return PrinterFailureKind::DeviceUnavailable;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        problems_.push_back("cannot print to " + path_ + ": not a regular file");
        return PrinterFailureKind::DeviceUnavailable;
    }
    if (!emptied_) {
        if (ftruncate(fd, 0) != 0) {
            problems_.push_back("cannot print to " + path_ + ": " + std::strerror(errno));
            ::close(fd);
            return PrinterFailureKind::DeviceUnavailable;
        }
        emptied_ = true;
    }
    fd_ = fd;
    return std::nullopt;
}

std::optional<PrinterFailureKind> FilePrinter::send(std::uint8_t byte) {
    if (fd_ < 0) {
        return PrinterFailureKind::DeviceUnavailable;
    }
    if (std::optional<std::string> line = text_.add(byte)) {
        return write(*line);
    }
    return std::nullopt;
}

std::optional<PrinterFailureKind> FilePrinter::write(const std::string& bytes) {
    if (const int error = writeAll(fd_, bytes); error != 0) {
        problems_.push_back("cannot write to " + path_ + ": " + std::strerror(error));
        return PrinterFailureKind::DeviceIoError;
    }
    return std::nullopt;
}

std::optional<PrinterFailureKind> FilePrinter::endJob() {
    if (fd_ < 0) {
        return std::nullopt;
    }
    const std::string rest = text_.finish();
    std::optional<PrinterFailureKind> failure;
    if (!rest.empty()) {
        failure = write(rest);
    }
    if (::close(fd_) != 0 && !failure) {
        problems_.push_back("cannot write to " + path_ + ": " + std::strerror(errno));
        failure = PrinterFailureKind::DeviceIoError;
    }
    fd_ = -1;
    return failure;
}

void FilePrinter::close() {
    closeFile();
    text_ = JobText{};
}

void FilePrinter::closeFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

std::vector<std::string> FilePrinter::finish(bool unfinished) {
    if (fd_ >= 0 && unfinished) {
        problems_.push_back("the unfinished report was cut off: " + path_ +
                            " ends with what was printed of it");
        close();
    } else {
        endJob();
    }
    std::vector<std::string> problems = std::move(problems_);
    problems_.clear();
    return problems;
}

}  // namespace varno
