// The main of every test program. A test program never keeps the terminal
// it was started from as its standard input: tests that fork children, put
// them in process groups of their own or set line modes would otherwise act
// on the terminal `make test` was typed in, where a background group that
// sets its modes is stopped by SIGTTOU and the run waits for ever. Tests that
// need a terminal open a pseudo-terminal of their own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

void leaveTheStartingTerminal() {
    if (isatty(STDIN_FILENO) == 0) {
        return;
    }
    const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nothing >= 0) {
        dup2(nothing, STDIN_FILENO);
        close(nothing);
    }
}

}  // namespace

int main(int argc, char** argv) {
    leaveTheStartingTerminal();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
