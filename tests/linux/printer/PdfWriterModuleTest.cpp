// Where the PDF writer is looked for without /proc, where the program cannot
// know its own file: in the install prefix the program was built for, never
// relative to the working folder.
#include "linux/printer/PdfWriterModule.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace varno {
namespace {

// A mount namespace whose /proc is empty, as some containers have it.
TEST(PdfWriterModule, WithoutProcIsLookedForInTheInstallPrefixOnly) {
    int result[2];
    ASSERT_EQ(pipe(result), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", "/proc", "tmpfs", 0, nullptr) != 0) {
            _exit(2);
        }
        const std::string found = pdfWriterBesideProgram();
        [[maybe_unused]] ssize_t written = write(result[1], found.data(), found.size());
        _exit(0);
    }
    close(result[1]);
    std::string found;
    char buffer[256];
    for (ssize_t n; (n = read(result[0], buffer, sizeof buffer)) > 0;) {
        found.append(buffer, static_cast<std::size_t>(n));
    }
    close(result[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) {
        GTEST_SKIP() << "cannot make a mount namespace here";
    }
    EXPECT_EQ(found, VARNO_PDF_MODULE_INSTALLED);
    EXPECT_EQ(found.front(), '/');
}

}  // namespace
}  // namespace varno
