/*
 * Pieces from cairo gather in a string that flush() writes out once it holds 64 KiB or when
 * close() is called. A failed write throws nothing inside cairo's callback: its errno stays in
 * writeError_, which stops later writes and makes gather() answer with an error. checkWritten()
 * turns it into a PdfError once control is back with the caller.
 */
#include "pdf/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "pdf/PdfError.h"

namespace varno::pdf {

namespace {

// Written once this much is gathered.
constexpr std::size_t writeSize = 1 << 16;

}  // namespace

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
    return static_cast<OutputFile*>(closure)->gather(data, length);
}

void OutputFile::checkWritten() const {
    if (writeError_ != 0) {
        throw PdfError("cannot write " + path_ + ": " + std::strerror(writeError_));
    }
}

void OutputFile::close() {
    flush();
    checkWritten();
    // fd_ is given up first, so that the destructor does not close the same descriptor again when
    // this close fails and throws.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        throw PdfError("cannot write " + path_ + ": " + std::strerror(errno));
    }
}

cairo_status_t OutputFile::gather(const unsigned char* data, unsigned int length) {
    if (writeError_ == 0) {
        gathered_.append(reinterpret_cast<const char*>(data), length);
        if (gathered_.size() >= writeSize) {
            flush();
        }
    }
    return writeError_ == 0 ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

void OutputFile::flush() {
    std::string_view rest = gathered_;
    while (!rest.empty() && writeError_ == 0) {
        const ssize_t written = ::write(fd_, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write of nothing would repeat for ever: the disk takes no more.
            writeError_ = written < 0 ? errno : ENOSPC;
            break;
        }
        // The system may take only a part: of 70000 bytes, 50000 taken leave 20000 for the next
        // turn.
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    // Emptied after a failure too, as what could not be written is not tried again.
    gathered_.clear();
}

}  // namespace varno::pdf
