#include "linux/printer/FilePrinter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "linux/system/BoundedWrite.h"

namespace varno {

namespace {

// Read and write for all, less the user's umask, as the shell's > makes it.
constexpr mode_t newFileMode = 0666;
// The permission bits a replacing file takes over from the file it replaces.
constexpr mode_t permissionBits = 07777;

std::string reason(int error) {
    return std::strerror(error);
}

// The file a name leads to, symbolic links followed, or nothing.
std::optional<std::string> realPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) {
        return std::nullopt;
    }
    std::string out(real);
    std::free(real);
    return out;
}

}  // namespace

PrinterOutcome FilePrinter::prepare(PrintingNotes&) {
    return hold();
}

PrinterOutcome FilePrinter::hold() {
    if (fd_ >= 0 && nameLeadsToHeldFile()) {
        return std::nullopt;
    }
    release();
    struct stat before {};
    const bool existed = ::stat(path_.c_str(), &before) == 0;
    // The path the user named is taken as it is, symbolic links included, as
    // a shell's redirection takes it. It is never opened for reading, never
    // made the controlling terminal, and a FIFO without a reader does not
    // make the open wait; anything but a regular file is refused.
    const int fd =
        ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, newFileMode);
    if (fd < 0) {
        return PrinterProblem{PrinterFailureKind::DeviceUnavailable,
                              "cannot print to " + path_ + ": " + reason(errno)};
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return PrinterProblem{PrinterFailureKind::DeviceUnavailable,
                              "cannot print to " + path_ + ": not a regular file"};
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return PrinterProblem{
            PrinterFailureKind::DeviceUnavailable,
            "cannot print to " + path_ + ": " +
                (error == EWOULDBLOCK ? "another program is printing into it" : reason(error))};
    }
    fd_ = fd;
    createdEmpty_ = !existed;
    return std::nullopt;
}

bool FilePrinter::nameLeadsToHeldFile() const {
    struct stat named {};
    struct stat held {};
    return ::stat(path_.c_str(), &named) == 0 && fstat(fd_, &held) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

PrinterOutcome FilePrinter::deliver(const WholeReport& whole, PrintingNotes&) {
    const std::string_view report = whole.text;
    if (fd_ < 0 || !nameLeadsToHeldFile()) {
        release();
        return PrinterProblem{PrinterFailureKind::DeviceIoError,
                              "cannot write to " + path_ +
                                  ": the file was removed or renamed while the report was printed"};
    }
    if (std::optional<std::string> why = stored_ ? append(report) : replaceWith(report)) {
        return PrinterProblem{PrinterFailureKind::DeviceIoError,
                              "cannot write to " + path_ + ": " + *why};
    }
    stored_ = true;
    createdEmpty_ = false;
    return std::nullopt;
}

std::optional<std::string> FilePrinter::replaceWith(std::string_view report) {
    // Beside the file itself, so that the rename replaces it, not a link to it.
    const std::optional<std::string> target = realPath(path_);
    if (!target) {
        return reason(errno);
    }
    const std::size_t slash = target->rfind('/');
    std::string temporary =
        target->substr(0, slash + 1) + "." + target->substr(slash + 1) + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return reason(errno);
    }
    struct stat held {};
    int error = 0;
    if (fstat(fd_, &held) != 0 || fchmod(fd, held.st_mode & permissionBits) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = writeAll(fd, report);
    }
    // The new file is locked before it takes the name: no other program
    // finds it unlocked.
    if (error == 0 && (fsync(fd) != 0 || flock(fd, LOCK_EX | LOCK_NB) != 0 ||
                       ::rename(temporary.c_str(), target->c_str()) != 0)) {
        error = errno;
    }
    if (error != 0) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return reason(error);
    }
    ::close(fd_);
    fd_ = fd;
    return std::nullopt;
}

std::optional<std::string> FilePrinter::append(std::string_view report) {
    const off_t end = lseek(fd_, 0, SEEK_END);
    if (end < 0) {
        return reason(errno);
    }
    int error = writeAll(fd_, report);
    if (error == 0 && fsync(fd_) != 0) {
        error = errno;
    }
    if (error == 0) {
        return std::nullopt;
    }
    if (ftruncate(fd_, end) != 0) {
        return reason(error) + ", and what was written of the report stays: " + reason(errno);
    }
    return reason(error);
}

void FilePrinter::release() {
    if (fd_ < 0) {
        return;
    }
    if (createdEmpty_ && nameLeadsToHeldFile()) {
        if (const std::optional<std::string> target = realPath(path_)) {
            ::unlink(target->c_str());
        }
    }
    ::close(fd_);
    fd_ = -1;
    createdEmpty_ = false;
}

}  // namespace varno
