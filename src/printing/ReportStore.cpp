#include "printing/ReportStore.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace varno {

namespace {

// Writes all of it, again after a signal; the errno of a failure.
int writeWhole(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t done = ::write(fd, bytes, length);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            return done < 0 ? errno : EIO;
        }
        bytes += done;
        length -= static_cast<std::size_t>(done);
    }
    return 0;
}

}  // namespace

ReportStore::~ReportStore() {
    unmap();
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

int ReportStore::append(std::string_view bytes) {
    unmap();
    while (!bytes.empty()) {
        if (buffered_ == bufferSize) {
            if (const int error = flush()) {
                clear();
                return error;
            }
        }
        const std::size_t piece = std::min(bytes.size(), bufferSize - buffered_);
        std::memcpy(buffer_.data() + buffered_, bytes.data(), piece);
        buffered_ += piece;
        bytes.remove_prefix(piece);
    }
    return 0;
}

int ReportStore::flush() {
    if (buffered_ == 0) {
        return 0;
    }
    if (fd_ < 0) {
        fd_ = memfd_create("varno-report", MFD_CLOEXEC);
        if (fd_ < 0) {
            return errno;
        }
    }
    if (const int error = writeWhole(fd_, buffer_.data(), buffered_)) {
        return error;
    }
    written_ += buffered_;
    buffered_ = 0;
    return 0;
}

int ReportStore::view(std::string_view& text) {
    text = {};
    if (const int error = flush()) {
        return error;
    }
    if (written_ == 0) {
        return 0;
    }
    if (mapped_ == nullptr) {
        void* mapped = mmap(nullptr, written_, PROT_READ, MAP_SHARED, fd_, 0);
        if (mapped == MAP_FAILED) {
            return errno;
        }
        mapped_ = mapped;
        mappedSize_ = written_;
    }
    text = std::string_view(static_cast<const char*>(mapped_), mappedSize_);
    return 0;
}

void ReportStore::unmap() {
    if (mapped_ != nullptr) {
        munmap(mapped_, mappedSize_);
        mapped_ = nullptr;
        mappedSize_ = 0;
    }
}

void ReportStore::clear() {
    unmap();
    if (fd_ >= 0) {
        // The next report starts a file of its own: its pages are given back now.
        ::close(fd_);
        fd_ = -1;
    }
    written_ = 0;
    buffered_ = 0;
}

}  // namespace varno
