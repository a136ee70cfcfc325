// Storing a report into a named file whole or not at all: nothing named
// before the content is whole, the replaced file's owner, group and mode
// kept, files that can be written but not replaced written in place, every
// failure found when the report begins, a size limit rolled back, a kill at
// any moment leaving the file as it was or with the report whole, and what a
// crashed program left removed.
#include "linux/printer/FileStore.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace varno {
namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> names(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

struct Owner {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    bool operator==(const Owner&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Owner& owner) {
    return out << owner.uid << ":" << owner.gid << " 0" << std::oct << owner.mode << std::dec;
}

Owner ownerOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return {status.st_uid, status.st_gid, status.st_mode & 07777};
}

// What `work` returns, run in a child process, as nobody when asked (the
// test runs as root for that; otherwise the case is skipped by the caller).
std::string inChild(bool asNobody, const std::function<std::string()>& work) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return "no pipe";
    }
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        if (asNobody &&
            (setgroups(0, nullptr) != 0 || setgid(nogroup) != 0 || setuid(nobody) != 0)) {
            _exit(2);
        }
        const std::string said = work();
        [[maybe_unused]] ssize_t written = ::write(pipeFds[1], said.data(), said.size());
        _exit(0);
    }
    ::close(pipeFds[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? said : "child failed";
}

// What `work` returns, run in a child process that sees an empty /proc (a
// mount namespace of its own), as some containers do; "no namespace" when
// this process may not make one.
std::string withoutProc(const std::function<std::string()>& work) {
    return inChild(false, [&] {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", "/proc", "tmpfs", 0, nullptr) != 0) {
            return std::string("no namespace");
        }
        return work();
    });
}

// The two reports stored one after the other, the second appended; what
// went wrong, or "stored".
std::string storeTwo(const std::string& path, const std::string& first, const std::string& second) {
    FileStore store(path);
    for (const auto& [text, append] : {std::pair{first, false}, std::pair{second, true}}) {
        if (auto why = store.prepare()) {
            return "prepare: " + *why;
        }
        if (auto why = store.store(text, append)) {
            return "store: " + *why;
        }
    }
    return "stored";
}

class FileStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/varno-store-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Other users reach the folders the cases make in it.
        ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir_, fs::perms::all, ignored);
        for (const auto& entry : fs::recursive_directory_iterator(dir_, ignored)) {
            if (entry.is_directory()) {
                fs::permissions(entry.path(), fs::perms::all, ignored);
            }
        }
        fs::remove_all(dir_, ignored);
    }

    fs::path dir_;
};

TEST_F(FileStoreTest, NothingIsNamedUntilTheContentIsWhole) {
    const auto path = dir_ / "report.txt";
    FileStore store(path.string());
    ASSERT_EQ(store.prepare(), std::nullopt);
    EXPECT_TRUE(names(dir_).empty());
    store.drop();
    EXPECT_TRUE(names(dir_).empty());
    ASSERT_EQ(store.prepare(), std::nullopt);
    ASSERT_EQ(store.store("one\r\n", false), std::nullopt);
    EXPECT_EQ(names(dir_), std::vector<std::string>{"report.txt"});
    ASSERT_EQ(store.prepare(), std::nullopt);
    EXPECT_EQ(names(dir_), std::vector<std::string>{"report.txt"});
    ASSERT_EQ(store.store("two\r\n", true), std::nullopt);
    EXPECT_EQ(read(path), "one\r\ntwo\r\n");
    EXPECT_EQ(names(dir_), std::vector<std::string>{"report.txt"});
}

// A writer that opens the content by its name (the PDF writer) and the
// commit that names it.
TEST_F(FileStoreTest, ContentWrittenByNameTakesTheFilesPlaceOnCommit) {
    const auto path = dir_ / "report.pdf";
    write(path, "older document");
    FileStore store(path.string());
    ASSERT_EQ(store.prepare(), std::nullopt);
    write(store.contentPath(), "new document");
    EXPECT_EQ(read(path), "older document");
    ASSERT_EQ(store.commit(), std::nullopt);
    EXPECT_EQ(read(path), "new document");
    EXPECT_EQ(names(dir_), std::vector<std::string>{"report.pdf"});
}

// What the name leads to when the report begins, and what becomes of it:
// failures at the start, with the reason; the owner, group and mode of a
// file that is replaced kept, a link followed and left a link.
TEST_F(FileStoreTest, KindsOfFileAtTheName) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> make;
        std::optional<std::string> failure;
        // The owner afterwards, when it is not this process's.
        std::optional<Owner> owner;
        // The folder's names afterwards.
        std::vector<std::string> after;
    };
    const bool root = geteuid() == 0;
    const Case cases[] = {
        {"a folder",
         [](const fs::path& f) { fs::create_directory(f / "r.pdf"); },
         "Is a directory",
         {},
         {"r.pdf"}},
        {"a FIFO nobody reads",
         [](const fs::path& f) { mkfifo((f / "r.pdf").c_str(), 0600); },
         "it is a FIFO that nobody reads",
         {},
         {"r.pdf"}},
        {"a link to a file",
         [](const fs::path& f) {
             write(f / "target", "old");
             fs::create_symlink("target", f / "r.pdf");
         },
         {},
         {},
         {"r.pdf", "target"}},
        {"a link to a file not made yet",
         [](const fs::path& f) { fs::create_symlink("target", f / "r.pdf"); },
         {},
         {},
         {"r.pdf", "target"}},
        {"a file of another owner, 0640",
         [](const fs::path& f) {
             write(f / "r.pdf", "old");
             chmod((f / "r.pdf").c_str(), 0640);
             [[maybe_unused]] int ignored = chown((f / "r.pdf").c_str(), nobody, nogroup);
         },
         {},
         Owner{nobody, nogroup, 0640},
         {"r.pdf"}},
        {"a file with odd permission bits",
         [](const fs::path& f) {
             write(f / "r.pdf", "old");
             chmod((f / "r.pdf").c_str(), 0604);
         },
         {},
         Owner{geteuid(), getegid(), 0604},
         {"r.pdf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner && c.owner->uid != geteuid() && !root) {
            continue;
        }
        const auto folder = dir_ / "folder";
        fs::create_directory(folder);
        c.make(folder);
        FileStore store((folder / "r.pdf").string());
        EXPECT_EQ(store.prepare(), c.failure);
        if (!c.failure) {
            ASSERT_EQ(store.store("report", false), std::nullopt);
            EXPECT_EQ(read(folder / "r.pdf"), "report");
            if (c.owner) {
                EXPECT_EQ(ownerOf(folder / "r.pdf"), *c.owner);
            }
            if (fs::is_symlink(folder / "r.pdf")) {
                EXPECT_EQ(read(folder / "target"), "report");
            }
        }
        store.release();
        EXPECT_EQ(names(folder), c.after);
        fs::remove_all(folder);
    }
}

// Files an unprivileged user can write but not replace are written in
// place, their owner kept; a folder that takes no new file fails when the
// report begins. Run as nobody.
TEST_F(FileStoreTest, FileThatCanBeWrittenButNotReplacedIsWrittenInPlace) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root to run a case as another user";
    }
    struct Case {
        const char* name;
        mode_t folderMode;
        bool fileThere;
        std::string result;
    };
    const Case cases[] = {
        {"a root-owned 0666 file in a sticky folder", 01777, true, "stored"},
        {"a 0666 file in a 0555 folder", 0555, true, "stored"},
        {"no file in a 0555 folder", 0555, false, "prepare: Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = dir_ / "folder";
        fs::create_directory(folder);
        const auto path = folder / "r.txt";
        if (c.fileThere) {
            write(path, "old");
            ASSERT_EQ(chmod(path.c_str(), 0666), 0);
        }
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
        const std::vector<std::string> before = names(folder);
        EXPECT_EQ(inChild(true, [&] { return storeTwo(path.string(), "one", "two"); }), c.result);
        EXPECT_EQ(names(folder), before);
        if (c.fileThere) {
            EXPECT_EQ(read(path), c.result == "stored" ? "onetwo" : "old");
            EXPECT_EQ(ownerOf(path), (Owner{0, 0, 0666}));
        }
        chmod(folder.c_str(), 0755);
        fs::remove_all(folder);
    }
}

// The file may grow only so far: the write fails as on a full disk and the
// file is as it was before the report, in place or replaced.
TEST_F(FileStoreTest, SizeLimitLeavesTheFileAsItWasBeforeTheReport) {
    struct Case {
        const char* name;
        bool inPlace;
        bool append;
    };
    const Case cases[] = {
        {"replaced", false, false},
        {"appended to a copy", false, true},
        {"replaced in place", true, false},
        {"appended in place", true, true},
    };
    const std::string old(40, 'o');
    const std::string report(150, 'r');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.inPlace && geteuid() != 0) {
            continue;
        }
        const auto folder = dir_ / "folder";
        fs::create_directory(folder);
        const auto path = folder / "r.txt";
        write(path, old);
        ASSERT_EQ(chmod(path.c_str(), 0666), 0);
        if (c.inPlace) {
            ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
        }
        const std::string said = inChild(c.inPlace, [&] {
            FileStore store(path.string());
            if (auto why = store.prepare()) {
                return "prepare: " + *why;
            }
            if (store.inPlace() != c.inPlace) {
                return std::string("not as expected in place");
            }
            signal(SIGXFSZ, SIG_IGN);
            rlimit small{100, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &small);
            return store.store(report, c.append).value_or("stored");
        });
        EXPECT_EQ(said, "File too large");
        EXPECT_EQ(read(path), old);
        EXPECT_EQ(names(folder), std::vector<std::string>{"r.txt"});
        chmod(folder.c_str(), 0755);
        fs::remove_all(folder);
    }
}

// A program killed while it stores reports one after the other leaves the
// file with whole reports only, and nothing else named.
TEST_F(FileStoreTest, KillAtAnyMomentLeavesWholeReportsOnly) {
    const auto path = dir_ / "r.txt";
    const std::string report = std::string(256 * 1024, 'x') + "\r\n";
    for (int delayMs : {0, 1, 2, 4, 7, 11, 16, 25}) {
        SCOPED_TRACE(delayMs);
        fs::remove(path);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FileStore store(path.string());
            for (bool append = false;; append = true) {
                if (store.prepare() || store.store(report, append)) {
                    _exit(1);
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::vector<std::string> left = names(dir_);
        if (left.empty()) {
            continue;
        }
        // A kill between naming the whole new content and renaming it over
        // the file leaves it under its hidden name: the next program that
        // prints there removes it.
        if (left.size() == 2 && left[0].starts_with(".r.txt.")) {
            EXPECT_EQ(read(dir_ / left[0]).size() % report.size(), 0u);
            FileStore next(path.string());
            EXPECT_EQ(next.prepare(), std::nullopt);
            next.release();
            left = names(dir_);
        }
        EXPECT_EQ(left, std::vector<std::string>{"r.txt"});
        const std::string stored = read(path);
        EXPECT_GT(stored.size(), 0u);
        EXPECT_EQ(stored.size() % report.size(), 0u);
        EXPECT_EQ(stored.find_first_not_of("x\r\n"), std::string::npos);
    }
}

// Hidden files ".NAME.XXXXXX" that a crashed program left beside the file
// are removed at the next start; one a living program holds, another
// user's, and names of other forms stay.
TEST_F(FileStoreTest, LeftoversOfACrashedProgramAreRemovedAtTheNextStart) {
    const auto path = dir_ / "r.txt";
    write(dir_ / ".r.txt.Ab3dEf", "crashed");
    write(dir_ / ".r.txt.held01", "living");
    write(dir_ / ".r.txt.longer1", "other form");
    write(dir_ / ".q.txt.Ab3dEf", "other file");
    const int held = ::open((dir_ / ".r.txt.held01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::vector<std::string> expected = {".q.txt.Ab3dEf", ".r.txt.held01", ".r.txt.longer1"};
    if (geteuid() == 0) {
        write(dir_ / ".r.txt.nobody", "another user's");
        ASSERT_EQ(chown((dir_ / ".r.txt.nobody").c_str(), nobody, nogroup), 0);
        expected.push_back(".r.txt.nobody");
    }
    std::sort(expected.begin(), expected.end());
    FileStore store(path.string());
    ASSERT_EQ(store.prepare(), std::nullopt);
    EXPECT_EQ(names(dir_), expected);
    ::close(held);
}

TEST_F(FileStoreTest, SecondHolderOfTheFileIsRefusedAtItsStart) {
    const auto path = dir_ / "r.txt";
    write(path, "old");
    FileStore first(path.string());
    ASSERT_EQ(first.prepare(), std::nullopt);
    FileStore second(path.string());
    EXPECT_EQ(second.prepare(), "another program is printing into it");
    ASSERT_EQ(first.store("one", false), std::nullopt);
    // The replacing file is locked too.
    EXPECT_EQ(second.prepare(), "another program is printing into it");
    first.release();
    EXPECT_EQ(second.prepare(), std::nullopt);
}

// Without /proc an unnamed file could not be given its name: a hidden file
// stands in, locked while it is written; one that a killed program left is
// removed by the next one.
TEST_F(FileStoreTest, WithoutUnnamedFilesAHiddenFileStandsInAndIsRemovedAfterACrash) {
    const auto path = dir_ / "r.txt";
    write(path, "old");
    const std::string said = withoutProc([&] {
        const std::string stored = storeTwo(path.string(), "one", "two");
        if (stored != "stored") {
            return stored;
        }
        FileStore store(path.string());
        if (auto why = store.prepare()) {
            return *why;
        }
        // While prepared, the stand-in is there, hidden and locked.
        std::string shown = store.contentPath();
        shown.erase(0, shown.rfind('/') + 1);
        const int fd = ::open(store.contentPath().c_str(), O_RDONLY | O_CLOEXEC);
        const bool locked = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return shown + (locked ? " locked" : " unlocked");
    });
    if (said == "no namespace") {
        GTEST_SKIP() << "cannot make a mount namespace here";
    }
    EXPECT_TRUE(said.starts_with(".r.txt.") && said.ends_with(" locked")) << said;
    EXPECT_EQ(read(path), "onetwo");
    EXPECT_EQ(names(dir_), std::vector<std::string>{"r.txt"});

    // A program killed while its stand-in exists leaves it; the next start removes it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (withoutProc([&] {
                FileStore store(path.string());
                if (!store.prepare()) {
                    [[maybe_unused]] ssize_t written = ::write(ready[1], "x", 1);
                    pause();
                }
                return std::string();
            }) == "no namespace") {
            _exit(1);
        }
        _exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(names(dir_).size(), 2u);
    // The child's own child holds the stand-in: that one is killed.
    std::vector<pid_t> holders;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream status(entry.path() / "stat");
        std::string pid, comm, state, parent;
        status >> pid >> comm >> state >> parent;
        if (parent == std::to_string(child)) {
            holders.push_back(std::stoi(pid));
        }
    }
    ASSERT_EQ(holders.size(), 1u);
    kill(holders[0], SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<std::string> left = names(dir_);
    ASSERT_EQ(left.size(), 2u) << "the killed program's stand-in";
    FileStore next(path.string());
    ASSERT_EQ(next.prepare(), std::nullopt);
    next.drop();
    EXPECT_EQ(names(dir_), std::vector<std::string>{"r.txt"});
    EXPECT_EQ(read(path), "onetwo");
}

}  // namespace
}  // namespace varno
