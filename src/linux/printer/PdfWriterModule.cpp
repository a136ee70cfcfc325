#include "linux/printer/PdfWriterModule.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <limits.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>

namespace varno {

namespace {

// Never unloaded: cairo and fontconfig may keep handlers of theirs until exit.
std::map<std::string, PdfWriterEntries> loaded;

// Reads exactly `size` bytes at `offset`; false on a short read.
bool readAt(int fd, void* into, std::size_t size, off_t offset) {
    return ::pread(fd, into, size, offset) == static_cast<ssize_t>(size);
}

bool within(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
    return offset <= fileSize && size <= fileSize - offset;
}

// Why the file at `path` is not a whole shared object of this machine's kind,
// or nothing. The loader maps its segments: one that lies beyond the file's
// end (a file cut short) would end the program by SIGBUS when touched.
std::optional<std::string> moduleFault(const std::string& path) {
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
    if (!within(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr)), fileSize) ||
        (header.e_shoff != 0 &&
         !within(header.e_shoff, std::uint64_t{header.e_shnum} * header.e_shentsize, fileSize))) {
        return broken + " (cut short)";
    }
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

std::string pdfWriterBesideProgram() {
    char program[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0 || program[0] != '/') {
        // Without /proc: where the program was built to be installed, never
        // a place relative to the working folder.
        return VARNO_PDF_MODULE_INSTALLED;
    }
    const std::string path(program, static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1) + VARNO_PDF_MODULE_FROM_PROGRAM;
}

const PdfWriterEntries* loadPdfWriter(const std::string& path, std::string& why) {
    if (const auto known = loaded.find(path); known != loaded.end()) {
        return &known->second;
    }
    if (path.empty() || path.front() != '/') {
        why = "the PDF writer " + path + " is not named by an absolute path";
        return nullptr;
    }
    if (std::optional<std::string> fault = moduleFault(path)) {
        why = *fault;
        return nullptr;
    }
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* error = ::dlerror();
        why = error != nullptr ? error : "cannot load the PDF writer " + path;
        return nullptr;
    }
    auto* writeReport =
        reinterpret_cast<VarnoWritePdfReport*>(::dlsym(module, writePdfReportEntry));
    auto* releaseFontCaches =
        reinterpret_cast<VarnoReleasePdfFontCaches*>(::dlsym(module, releasePdfFontCachesEntry));
    if (writeReport == nullptr || releaseFontCaches == nullptr) {
        why = "the PDF writer " + path + " is not this program's";
        ::dlclose(module);
        return nullptr;
    }
    return &loaded.emplace(path, PdfWriterEntries{writeReport, releaseFontCaches}).first->second;
}

}  // namespace varno
