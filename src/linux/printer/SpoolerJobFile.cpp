#include "linux/printer/SpoolerJobFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "linux/system/BoundedWrite.h"

namespace varno {

namespace {

// A file without a name in the temporary folder, for a system without memory files.
int unnamedTemporaryFile() {
    const char* folder = std::getenv("TMPDIR");
    const std::string path = folder != nullptr && *folder != '\0' ? folder : "/tmp";
    return ::open(path.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

}  // namespace

JobFile jobFileHolding(std::string_view text) {
    int fd = memfd_create("varno-job", MFD_CLOEXEC);
    if (fd < 0) {
        fd = unnamedTemporaryFile();
    }
    if (fd < 0) {
        return {-1, errno};
    }
    int error = writeAll(fd, text);
    if (error == 0 && lseek(fd, 0, SEEK_SET) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::close(fd);
        return {-1, error};
    }
    return {fd, 0};
}

}  // namespace varno
