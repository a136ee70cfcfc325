/*
 * Keeps a growing text in one anonymous memory mapping. Appending enlarges the mapping when needed
 * and copies the new bytes in behind the old; viewing lends out the mapping itself, so a later
 * append or clear can invalidate the view.
 */
#include "printing/ReportStore.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstring>

namespace varno {

int ReportStore::append(std::string_view bytes) {
    if (bytes.empty()) {
        return 0;
    }
    const std::size_t needed = size_ + bytes.size();
    if (needed > capacity_) {
        // Doubles until the bytes fit: with 60000 bytes stored in 65536, adding 100000 needs
        // 160000, so the capacity goes through 131072 to 262144.
        std::size_t capacity = capacity_ == 0 ? firstCapacity : capacity_ * 2;
        while (capacity < needed) {
            capacity *= 2;
        }
        // Anonymous pages, taken only as they are written; a larger place
        // gets the pages themselves, not a copy of their bytes.
        void* grown = data_ == nullptr ? mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                       : mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
        if (grown == MAP_FAILED) {
            // Saved first, since the munmap in clear() may change errno. A failed mremap leaves
            // the old mapping in place, so clear() still has it to release.
            const int error = errno;
            clear();
            return error;
        }
        data_ = static_cast<char*>(grown);
        capacity_ = capacity;
    }
    std::memcpy(data_ + size_, bytes.data(), bytes.size());
    size_ = needed;
    return 0;
}

int ReportStore::view(std::string_view& text) {
    text = std::string_view(data_, size_);
    return 0;
}

void ReportStore::clear() {
    if (data_ != nullptr) {
        munmap(data_, capacity_);
    }
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
}

}  // namespace varno
