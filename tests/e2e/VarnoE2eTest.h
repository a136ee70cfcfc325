#pragma once
// The fixture of the end-to-end tests: the real program in a private tmux
// pane, driven by keys and read row by row. A new scenario is a TEST_F that
// calls start(), presses keys and waits for rows:
//
//     start();
//     ASSERT_TRUE(waitForText(13, "3) TO QUIT"));
//     typeKeys("3");
//     EXPECT_EQ(waitForExit(), 0);
//
// Every wait is bounded; sanitizer reports go to files in scratchDir() that
// the fixture checks are absent at the end; the tmux server is always killed.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/PrivateSpooler.h"
#include "e2e/TmuxSession.h"

namespace varno::e2e {

// The longest any wait of a scenario lasts (the sanitizer build is slow).
constexpr std::chrono::milliseconds waitLimit{15000};

// The program under test, built beside these tests.
std::string varnoBinary();

// Today's date as the program shows and prints it: "mm-dd-yyyy".
std::string todayDateText();
// Whether a line printer device is there, which the program would print on
// instead of the spooler (scenarios that print skip then).
bool printerDevicePresent();
// A file's bytes as they are; empty when it cannot be read.
std::string fileText(const std::string& path);

struct StartOptions {
    TerminalSize size{};
    std::string term = "tmux-256color";
    // Added to the program's command line, such as "< /dev/null".
    std::string redirections;
    // Added to the program's environment ("NAME=value").
    std::vector<std::string> environment;

    StartOptions& withSize(TerminalSize value) {
        size = value;
        return *this;
    }
    StartOptions& withTerm(std::string value) {
        term = std::move(value);
        return *this;
    }
    StartOptions& withRedirections(std::string value) {
        redirections = std::move(value);
        return *this;
    }
    StartOptions& withVariable(std::string value) {
        environment.push_back(std::move(value));
        return *this;
    }
    StartOptions& withVariables(const std::vector<std::string>& values) {
        environment.insert(environment.end(), values.begin(), values.end());
        return *this;
    }
    // Every byte the program writes to the terminal is kept in this file too.
    std::string outputFile;
    StartOptions& withOutputRecordedIn(std::string path) {
        outputFile = std::move(path);
        return *this;
    }
};

class VarnoE2eTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program in a pane. When it ends, the pane's shell prints
    // its exit status and stays, so that the terminal's state can be read.
    void start(const StartOptions& options = {});

    // Types the text literally.
    void typeKeys(std::string_view text);
    // Presses a key by its tmux name (Enter, Escape, C-Left, DC, IC ...).
    // After Escape the next key follows only after a short gap, so that the
    // two are never read as Alt and the key.
    void press(std::string_view keyName);

    // Waits until some row holds the text.
    ::testing::AssertionResult waitForTextAnywhere(std::string_view text,
                                                   std::chrono::milliseconds limit = waitLimit);
    // Waits until the row (1-25) holds the text.
    ::testing::AssertionResult waitForText(int row, std::string_view text,
                                           std::chrono::milliseconds limit = waitLimit);
    // Waits until the screen satisfies the condition.
    ::testing::AssertionResult waitForScreen(
        const std::function<bool(const std::vector<std::string>&)>& condition,
        std::string_view what, std::chrono::milliseconds limit = waitLimit);
    // The row (1-25) with its trailing blanks dropped.
    std::string row(int r);
    std::vector<std::string> screenRows();
    // Every row, numbered, for failure messages.
    std::string screenDump();

    // The program's exit status once it has ended, or nothing if it has not
    // ended within the limit.
    std::optional<int> waitForExit(std::chrono::milliseconds limit = waitLimit);
    // The program's process, found as the child of the pane's shell.
    pid_t programPid();
    // The cursor's position in the pane, 1-based (row, column).
    std::pair<int, int> cursor();
    // Waits until the cursor stands at the row and column (1-based).
    ::testing::AssertionResult waitForCursor(int row, int column,
                                             std::chrono::milliseconds limit = waitLimit);
    // After the program: alternate screen off, cursor visible, cursor keys and
    // keypad back in their normal modes, the line settings as before it.
    ::testing::AssertionResult terminalRestored();

    // Starts a print scheduler of this test's own (PrivateSpooler) with the
    // raw queue "varno", and gives the program the variables that make it
    // print there: on `queue`, or with no destination named when empty.
    // Skips the test where no cupsd can run, except in CI, where it fails.
    void printOnPrivateSpooler(StartOptions& options, const std::string& queue = "varno");
    PrivateSpooler& spooler() { return *spooler_; }
    // The documents of the queue's jobs, oldest first.
    std::vector<std::string> spooledReports(const std::string& queue = "varno");

    // A directory of this test's own, removed at the end.
    const std::string& scratchDir() const { return scratch_; }
    TmuxSession& tmux() { return *tmux_; }

  private:
    std::string scratch_;
    std::unique_ptr<TmuxSession> tmux_;
    std::unique_ptr<PrivateSpooler> spooler_;
};

}  // namespace varno::e2e
