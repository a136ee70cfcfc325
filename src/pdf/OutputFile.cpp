/*
 * Lets cairo stream a document into a file descriptor through a static callback, which reaches the
 * object by its closure pointer. Exceptions must not cross cairo's C code, so a failed write is
 * kept as an errno until checkWritten throws it. Callers check once cairo has finished, then
 * close; the destructor closes what is still open and reports nothing.
 */
#include "pdf/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pdf/PdfError.h"

namespace varno::pdf {

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        throw PdfError("cannot create " + path_ + ": " + std::strerror(errno));
    }
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

cairo_status_t OutputFile::write(void* closure, const unsigned char* data, unsigned int length) {
    return static_cast<OutputFile*>(closure)->writeAll(data, length);
}

void OutputFile::checkWritten() const {
    if (writeError_ != 0) {
        throw PdfError("cannot write " + path_ + ": " + std::strerror(writeError_));
    }
}

void OutputFile::close() {
    const int fd = fd_;
    // Forgotten before the close, so that the destructor does not close the descriptor again if
    // this throws.
    fd_ = -1;
    if (::close(fd) != 0) {
        throw PdfError("cannot write " + path_ + ": " + std::strerror(errno));
    }
}

cairo_status_t OutputFile::writeAll(const unsigned char* data, unsigned int length) {
    while (length > 0 && writeError_ == 0) {
        const ssize_t written = ::write(fd_, data, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write of nothing would repeat for ever: the disk takes no more.
            writeError_ = written < 0 ? errno : ENOSPC;
            break;
        }
        // A write may take only a part: 1000 bytes taken out of 4096 leave 3096 for the next turn.
        data += written;
        length -= static_cast<unsigned int>(written);
    }
    return writeError_ == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace varno::pdf
