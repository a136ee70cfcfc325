#include "linux/printer/FileStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <utility>

#include "linux/system/BoundedWrite.h"

namespace varno {

namespace {

// Read and write for all, less the user's umask, as the shell's > makes it.
constexpr mode_t newFileMode = 0666;
// The permission bits a replacing file takes over from the file it replaces.
constexpr mode_t permissionBits = 07777;
// The random tail of a hidden file's name: ".NAME.XXXXXX".
constexpr std::size_t hiddenTailLength = 6;
// Symbolic links followed to a file that does not exist yet, at most.
constexpr int linksFollowed = 40;
constexpr std::size_t copyChunk = 1 << 16;

std::string reason(int error) {
    return std::strerror(error);
}

std::string descriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a name leads to, links followed, also where the last link leads
// to a name that does not exist yet (as the shell's > creates it).
std::string targetOf(const std::string& path) {
    std::string current = path;
    for (int step = 0; step < linksFollowed; ++step) {
        if (char* real = ::realpath(current.c_str(), nullptr)) {
            std::string out(real);
            std::free(real);
            return out;
        }
        char link[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), link, sizeof link - 1);
        if (length <= 0) {
            return current;
        }
        const std::string to(link, static_cast<std::size_t>(length));
        current = to.front() == '/' ? to : folderOf(current) + "/" + to;
    }
    return current;
}

// Reads the file from its start a chunk at a time, handing each to `take`,
// which returns 0 or an errno that ends the reading. Returns 0 or the errno.
int readChunks(int fd, const std::function<int(std::string_view)>& take) {
    std::string chunk(copyChunk, '\0');
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, chunk.data(), chunk.size(), at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        if (got == 0) {
            return 0;
        }
        if (const int error = take(std::string_view(chunk.data(), static_cast<std::size_t>(got)))) {
            return error;
        }
        at += got;
    }
}

// Copies what `from` holds into `to`. Returns 0 or the errno.
int copyContent(int from, int to) {
    return readChunks(from, [to](std::string_view chunk) { return writeAll(to, chunk); });
}

mode_t fileMask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// All the file holds. Returns 0 or the errno.
int readAll(int fd, std::string& out) {
    return readChunks(fd, [&out](std::string_view chunk) {
        out.append(chunk);
        return 0;
    });
}

}  // namespace

FileStore::~FileStore() {
    release();
}

std::optional<std::string> FileStore::prepare() {
    drop();
    if (held_ >= 0 && !nameLeadsToHeldFile()) {
        closeFd(held_);
    }
    if (held_ < 0) {
        target_ = targetOf(path_);
        folder_ = folderOf(target_);
        name_ = nameOf(target_);
        if (auto why = holdTarget()) {
            return why;
        }
    }
    if (!leftoversRemoved_) {
        removeLeftovers();
        leftoversRemoved_ = true;
    }
    return makeContent();
}

std::optional<std::string> FileStore::holdTarget() {
    inPlace_ = false;
    struct stat named {};
    if (::stat(target_.c_str(), &named) != 0) {
        // Missing: the report's file is made with its name at the end.
        return errno == ENOENT ? std::nullopt : std::optional(reason(errno));
    }
    if (S_ISFIFO(named.st_mode)) {
        // Never opened for reading; a FIFO without a reader does not make the open wait.
        const int fifo = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        const int error = errno;
        if (fifo >= 0) {
            ::close(fifo);
        }
        return fifo < 0 && error == ENXIO ? "it is a FIFO that nobody reads" : "not a regular file";
    }
    if (S_ISDIR(named.st_mode)) {
        return reason(EISDIR);
    }
    if (!S_ISREG(named.st_mode)) {
        // Never opened: a device may do something on an open.
        return "not a regular file";
    }
    constexpr int flags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW;
    int fd = ::open(target_.c_str(), O_RDWR | flags);
    heldReadable_ = fd >= 0;
    if (fd < 0 && errno == EACCES) {
        fd = ::open(target_.c_str(), O_WRONLY | flags);
    }
    if (fd < 0) {
        return reason(errno);
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return "not a regular file";
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? "another program is printing into it" : reason(error);
    }
    held_ = fd;
    return std::nullopt;
}

std::optional<std::string> FileStore::makeContent() {
    inPlace_ = false;
    struct stat held {};
    if (held_ >= 0 && fstat(held_, &held) != 0) {
        return reason(errno);
    }
    int fd = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, newFileMode);
    // An unnamed file is only named again through /proc.
    if (fd >= 0 && ::access(descriptorPath(fd).c_str(), F_OK) != 0) {
        closeFd(fd);
        errno = EOPNOTSUPP;
    }
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        std::string hidden = folder_ + "/." + name_ + "." + std::string(hiddenTailLength, 'X');
        fd = mkostemp(hidden.data(), O_CLOEXEC);
        if (fd >= 0) {
            // Locked while this program lives: a later one removes it only
            // when nobody holds it.
            if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fchmod(fd, newFileMode & ~fileMask()) != 0) {
                const int error = errno;
                ::unlink(hidden.c_str());
                closeFd(fd);
                errno = error;
            } else {
                contentName_ = std::move(hidden);
            }
        }
    }
    const int error = errno;
    bool replaceable = fd >= 0;
    if (replaceable && held_ >= 0) {
        struct stat made {};
        // The replacing file keeps the owner, group and mode of the file it
        // replaces; where it cannot, the file is written in place.
        replaceable = fstat(fd, &made) == 0 &&
                      ((made.st_uid == held.st_uid && made.st_gid == held.st_gid) ||
                       fchown(fd, held.st_uid, held.st_gid) == 0) &&
                      fchmod(fd, held.st_mode & permissionBits) == 0 && heldReadable_;
    }
    if (replaceable) {
        content_ = fd;
        return std::nullopt;
    }
    if (fd >= 0) {
        content_ = fd;
        drop();
    }
    if (held_ < 0) {
        return reason(error);
    }
    // In place: a memory file stages what a writer makes.
    inPlace_ = true;
    content_ = memfd_create("varno-report", MFD_CLOEXEC);
    return content_ < 0 ? std::optional(reason(errno)) : std::nullopt;
}

std::string FileStore::contentPath() const {
    return contentName_.empty() ? descriptorPath(content_) : contentName_;
}

bool FileStore::nameLeadsToHeldFile() const {
    struct stat named {};
    struct stat held {};
    return ::stat(target_.c_str(), &named) == 0 && fstat(held_, &held) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

std::optional<std::string> FileStore::store(std::string_view text, bool append) {
    if (content_ < 0) {
        return "no report was begun";
    }
    if (held_ >= 0 && !nameLeadsToHeldFile()) {
        drop();
        return "the file was removed or renamed while the report was printed";
    }
    if (inPlace_) {
        drop();
        return append ? appendInPlace(text) : replaceInPlace(text);
    }
    int error = 0;
    if (append && held_ >= 0) {
        error = copyContent(held_, content_);
    }
    if (error == 0) {
        error = writeAll(content_, text);
    }
    if (error != 0) {
        drop();
        return reason(error);
    }
    return nameContent();
}

std::optional<std::string> FileStore::commit() {
    if (content_ < 0) {
        return "no report was begun";
    }
    if (held_ >= 0 && !nameLeadsToHeldFile()) {
        drop();
        return "the file was removed or renamed while the report was printed";
    }
    if (!inPlace_) {
        return nameContent();
    }
    // The staged content, written over the held file.
    std::string staged;
    if (const int error = readAll(content_, staged)) {
        drop();
        return reason(error);
    }
    drop();
    return replaceInPlace(staged);
}

std::optional<std::string> FileStore::nameContent() {
    // Whole on disk before it takes the name, and locked: no other program
    // finds it unlocked.
    if (fsync(content_) != 0 || flock(content_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        drop();
        return reason(error);
    }
    const bool replacing = held_ >= 0;
    std::string from = contentName_;
    if (from.empty()) {
        // A file that did not exist takes its name at once: a name another
        // program made meanwhile is not replaced.
        from = replacing ? hiddenName() : target_;
        if (::linkat(AT_FDCWD, descriptorPath(content_).c_str(), AT_FDCWD, from.c_str(),
                     AT_SYMLINK_FOLLOW) != 0) {
            const int error = errno;
            drop();
            return reason(error);
        }
        if (!replacing) {
            closeFd(held_);
            held_ = std::exchange(content_, -1);
            heldReadable_ = true;
            return std::nullopt;
        }
    }
    const unsigned int noReplace = replacing ? 0 : RENAME_NOREPLACE;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, target_.c_str(), noReplace) != 0) {
        const int error = errno;
        ::unlink(from.c_str());
        contentName_.clear();
        drop();
        return reason(error);
    }
    contentName_.clear();
    closeFd(held_);
    held_ = std::exchange(content_, -1);
    heldReadable_ = true;
    return std::nullopt;
}

std::string FileStore::hiddenName() const {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string tail;
    for (std::size_t i = 0; i < hiddenTailLength; ++i) {
        tail += letters[pick(device)];
    }
    return folder_ + "/." + name_ + "." + tail;
}

std::optional<std::string> FileStore::replaceInPlace(std::string_view text) {
    std::string before;
    if (heldReadable_) {
        if (const int error = readAll(held_, before)) {
            return reason(error);
        }
    }
    int error = ftruncate(held_, 0) != 0 ? errno : 0;
    if (error == 0 && lseek(held_, 0, SEEK_SET) < 0) {
        error = errno;
    }
    if (error == 0) {
        error = writeAll(held_, text);
    }
    if (error == 0 && fsync(held_) != 0) {
        error = errno;
    }
    if (error == 0) {
        return std::nullopt;
    }
    // A file this program may write but not read cannot be put back; none
    // of the report stays in it.
    if (heldReadable_ && ftruncate(held_, 0) == 0 && lseek(held_, 0, SEEK_SET) == 0 &&
        writeAll(held_, before) == 0 && fsync(held_) == 0) {
        return reason(error);
    }
    [[maybe_unused]] const int emptied = ftruncate(held_, 0);
    return reason(error) + ", and what the file held before is lost";
}

std::optional<std::string> FileStore::appendInPlace(std::string_view text) {
    const off_t end = lseek(held_, 0, SEEK_END);
    if (end < 0) {
        return reason(errno);
    }
    int error = writeAll(held_, text);
    if (error == 0 && fsync(held_) != 0) {
        error = errno;
    }
    if (error == 0) {
        return std::nullopt;
    }
    if (ftruncate(held_, end) != 0) {
        return reason(error) + ", and what was written of the report stays: " + reason(errno);
    }
    return reason(error);
}

void FileStore::removeLeftovers() const {
    DIR* folder = ::opendir(folder_.c_str());
    if (folder == nullptr) {
        return;
    }
    const std::string prefix = "." + name_ + ".";
    const int folderFd = dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + hiddenTailLength || !name.starts_with(prefix)) {
            continue;
        }
        const int fd =
            ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat opened {};
        struct stat named {};
        // Only this user's, and only where no living program holds it.
        if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
            ::unlinkat(folderFd, entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(folder);
}

void FileStore::drop() {
    if (!contentName_.empty()) {
        ::unlink(contentName_.c_str());
        contentName_.clear();
    }
    closeFd(content_);
}

void FileStore::release() {
    drop();
    closeFd(held_);
    inPlace_ = false;
}

}  // namespace varno
