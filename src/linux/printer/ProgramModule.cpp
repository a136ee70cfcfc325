/*
 * Finds a module file, checks it and gives out the addresses of its functions.
 * programModuleEntries runs moduleFault before dlopen, since the loader maps the file and could
 * touch pages that a cut-short file does not have. The check reads the ELF header and then the
 * program headers with pread, comparing the ranges they claim with the file's size.
 */
#include "linux/printer/ProgramModule.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <limits.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace varno {

namespace {

// Reads exactly `size` bytes at `offset`; false on a short read.
bool readAt(int fd, void* into, std::size_t size, off_t offset) {
    return ::pread(fd, into, size, offset) == static_cast<ssize_t>(size);
}

// Subtracts instead of adding, since a sum could wrap: offset 100 with size 2^64 - 1 would add up
// to 99 and seem to fit.
bool within(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
    return offset <= fileSize && size <= fileSize - offset;
}

// Why the file at `path` is not a whole shared object of this machine's kind, or nothing.
std::optional<std::string> wholeObjectFault(const std::string& path) {
    // O_NONBLOCK keeps a FIFO at this path from blocking the open; the regular file test below
    // then turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return path + ": " + std::strerror(errno);
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return path + ": not a regular file";
    }
    const auto fileSize = static_cast<std::uint64_t>(status.st_size);
    const std::string broken = path + ": not a whole shared object";
    ElfW(Ehdr) header{};
    if (!readAt(fd, &header, sizeof header, 0) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
        header.e_type != ET_DYN || header.e_phentsize != sizeof(ElfW(Phdr))) {
        return broken;
    }
    // The 64-bit factor keeps the section product from overflowing int: 65535 entries of 65535
    // bytes make 4294836225. A zero e_shoff means there is no section table to check.
    if (!within(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr)), fileSize) ||
        (header.e_shoff != 0 &&
         !within(header.e_shoff, std::uint64_t{header.e_shnum} * header.e_shentsize, fileSize))) {
        return broken + " (cut short)";
    }
    // p_filesz counts the bytes taken from the file, while p_memsz may add zero-filled memory. In
    // a file of 10000 bytes, a segment of 4096 at offset 8192 fails, as only 1808 remain.
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment{};
        if (!readAt(fd, &segment, sizeof segment,
                    static_cast<off_t>(header.e_phoff + i * sizeof segment)) ||
            !within(segment.p_offset, segment.p_filesz, fileSize)) {
            return broken + " (cut short)";
        }
    }
    return std::nullopt;
}

}  // namespace

std::string moduleBesideProgram(const char* fromProgram, const char* installed) {
    char program[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0 || program[0] != '/') {
        return installed;
    }
    // readlink adds no terminating null, so the length bounds the string.
    const std::string path(program, static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1) + fromProgram;
}

std::optional<std::string> moduleFault(const std::string& path, const std::string& what) {
    if (path.empty() || path.front() != '/') {
        return what + " " + path + " is not named by an absolute path";
    }
    return wholeObjectFault(path);
}

std::vector<void*> programModuleEntries(const std::string& path, const std::string& what,
                                        std::initializer_list<const char*> entries,
                                        std::string& why) {
    if (std::optional<std::string> fault = moduleFault(path, what)) {
        why = *fault;
        return {};
    }
    // RTLD_NOW resolves functions here, so a missing one fails the load and not a later call.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* error = ::dlerror();
        why = error != nullptr ? error : "cannot load " + what + " " + path;
        return {};
    }
    std::vector<void*> found;
    for (const char* entry : entries) {
        void* address = ::dlsym(module, entry);
        if (address == nullptr) {
            why = what + " " + path + " is not this program's";
            ::dlclose(module);
            return {};
        }
        found.push_back(address);
    }
    // The module is left open on success, which keeps these addresses valid.
    return found;
}

}  // namespace varno
