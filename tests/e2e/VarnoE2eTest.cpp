/*
 * Runs the program in a tmux pane and lets tests type into it and wait for what its screen shows.
 * SetUp() makes a scratch directory, and start() builds a shell line that runs the program and
 * then prints its exit status and whether the line settings stayed the same. waitForExit() and
 * terminalRestored() read that printed line back from the screen. The waits for the screen share
 * one polling loop with a time limit. start() creates the session, so it must come before the
 * calls that type, read or wait. TearDown() closes the session, turns sanitizer reports into
 * failures and removes the directory.
 */
#include "e2e/VarnoE2eTest.h"

#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace varno::e2e {

namespace {

constexpr auto pollInterval = std::chrono::milliseconds(25);
// Esc and the key after it are sent this far apart.
constexpr auto escapeGap = std::chrono::milliseconds(150);
// start() prints both markers on one line, such as "varno-exit-status:143 varno-tty:same" after
// SIGTERM (128 + 15). The readers search for the same texts.
constexpr const char* exitMarker = "varno-exit-status:";
constexpr const char* ttyMarker = "varno-tty:";
constexpr int screenRowCount = 25;

// Inside single quotes the shell expands nothing. A quote in the text closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out.push_back(c);
        }
    }
    return out + "'";
}

std::string trimmedRight(std::string text) {
    // For a row of blanks find_last_not_of gives npos; adding 1 wraps to 0, and the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Makes a NAME=value word for env that keeps what is already set: with ASAN_OPTIONS holding a=1,
// adding b=2 gives ASAN_OPTIONS=a=1:b=2. The added options stand last, where they win over an
// earlier setting of the same name.
std::string withOptions(const char* variable, const std::string& added) {
    const char* outer = std::getenv(variable);
    std::string value = outer != nullptr && *outer != '\0' ? std::string(outer) + ":" : "";
    return std::string(variable) + "=" + value + added;
}

// The parent process of a process, from /proc.
pid_t parentOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name stands in brackets and may itself contain spaces or brackets, so the fields
    // are read from the last one on. In "42 (varno) S 17" the text from close + 2 is "S 17": the
    // state, then the parent.
    const std::size_t close = text.rfind(')');
    // A process that has ended since it was listed leaves nothing to read; -1 then matches no
    // shell.
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream rest(text.substr(close + 2));
    char state;
    pid_t parent = -1;
    rest >> state >> parent;
    return parent;
}

}  // namespace

std::string varnoBinary() {
    return VARNO_BINARY;
}

std::string todayDateText() {
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char text[16];
    strftime(text, sizeof text, "%m-%d-%Y", &local);
    return text;
}

bool printerDevicePresent() {
    // The devices the program tries before the spooler.
    for (const char* device : {"/dev/lp0", "/dev/usb/lp0"}) {
        // With an error_code, exists() answers false on an error instead of throwing, so a path
        // that cannot be examined counts as no device.
        std::error_code ignored;
        if (std::filesystem::exists(device, ignored)) {
            return true;
        }
    }
    return false;
}

// Gives an empty text when the file cannot be opened, so a test polling a file that is not there
// yet just sees no bytes.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void VarnoE2eTest::SetUp() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/varno-e2e-XXXXXX";
    // mkdtemp writes the directory's real name over the six X in place, which is why the pattern
    // is a modifiable string and is the path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
}

void VarnoE2eTest::TearDown() {
    // Closes the session before the reports are read and the directory is removed.
    tmux_.reset();
    for (const auto& entry : std::filesystem::directory_iterator(scratch_)) {
        const std::string name = entry.path().filename().string();
        // start() points log_path at these two names, and the sanitizer runtime appends the
        // process id, as in asan.4711. A report fails the test even when its own checks passed.
        if (name.starts_with("asan.") || name.starts_with("ubsan.")) {
            std::ifstream report(entry.path());
            std::string text((std::istreambuf_iterator<char>(report)),
                             std::istreambuf_iterator<char>());
            // Not a fatal assertion, so further reports are still shown and the directory is still
            // removed.
            ADD_FAILURE() << "sanitizer report " << name << ":\n" << text;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
}

void VarnoE2eTest::start(const StartOptions& options) {
    // No core files from the crash scenarios; the colours as the TERM of the
    // test has them, whatever the environment it runs in says.
    std::string command = "ulimit -c 0; env -u COLORTERM -u NO_COLOR LC_ALL=C.UTF-8";
    std::vector<std::string> environment = {
        withOptions("ASAN_OPTIONS", "log_path=" + scratch_ + "/asan"),
        withOptions("UBSAN_OPTIONS", "log_path=" + scratch_ + "/ubsan:print_stacktrace=1")};
    // The scenario's variables follow the two above, so for a name given twice env keeps the
    // scenario's value.
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    for (const std::string& variable : environment) {
        command += " " + shellQuoted(variable);
    }
    // The redirections stay unquoted because the shell has to read them as syntax, not as an
    // argument.
    command += " " + shellQuoted(varnoBinary()) + " " + options.redirections;
    // The line settings after the program are compared with those before it.
    command = "settings=$(stty -g); " + command + "; status=$?; " +
              "[ \"$(stty -g)\" = \"$settings\" ] && tty=same || tty=changed; " +
              // From the first column of a line of its own: a program killed
              // outright leaves the line settings raw, where a line feed
              // alone keeps the column, and a long line would wrap the marker.
              "printf '\\r\\n%s\\r\\n' \"" + exitMarker + "$status " + ttyMarker + "$tty\"; " +
              // Should the test die before it kills the server, the server
              // ends itself after a while.
              "sleep 300; tmux kill-server";
    tmux_ = std::make_unique<TmuxSession>(command, options.size, options.term, options.outputFile);
}

void VarnoE2eTest::typeKeys(std::string_view text) {
    tmux_->typeText(text);
}

void VarnoE2eTest::press(std::string_view keyName) {
    tmux_->pressKey(keyName);
    // Keys such as Left send sequences that begin with the Esc character; without the gap the next
    // key could be taken as the rest of one.
    if (keyName == "Escape") {
        std::this_thread::sleep_for(escapeGap);
    }
}

std::vector<std::string> VarnoE2eTest::screenRows() {
    return tmux_->capture();
}

std::string VarnoE2eTest::row(int r) {
    const std::vector<std::string> rows = screenRows();
    // Rows count from 1. A row outside the screen gives the same empty text as a blank one.
    return r >= 1 && r <= static_cast<int>(rows.size()) ? trimmedRight(rows[r - 1]) : "";
}

std::string VarnoE2eTest::screenDump() {
    std::ostringstream out;
    const std::vector<std::string> rows = screenRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out << (i + 1 < 10 ? " " : "") << i + 1 << "|" << trimmedRight(rows[i]) << "\n";
    }
    return out.str();
}

::testing::AssertionResult VarnoE2eTest::waitForScreen(
    const std::function<bool(const std::vector<std::string>&)>& condition, std::string_view what,
    std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (true) {
        // The condition comes before the clock, so even a limit of 0 looks at the screen once, and
        // a last look follows the last sleep.
        if (condition(screenRows())) {
            return ::testing::AssertionSuccess();
        }
        if (std::chrono::steady_clock::now() >= end) {
            // The dump captures the screen anew and may be slightly later than the one the
            // condition last refused.
            return ::testing::AssertionFailure()
                   << "waited " << limit.count() << " ms for " << what << "; the screen:\n"
                   << screenDump();
        }
        std::this_thread::sleep_for(pollInterval);
    }
}

::testing::AssertionResult VarnoE2eTest::waitForText(int r, std::string_view text,
                                                     std::chrono::milliseconds limit) {
    // The text may stand anywhere in the row: waiting for "-" succeeds as soon as the row holds
    // one dash.
    return waitForScreen(
        [&](const std::vector<std::string>& rows) {
            return r >= 1 && r <= static_cast<int>(rows.size()) &&
                   rows[r - 1].find(text) != std::string::npos;
        },
        "\"" + std::string(text) + "\" on row " + std::to_string(r), limit);
}

::testing::AssertionResult VarnoE2eTest::waitForTextAnywhere(std::string_view text,
                                                             std::chrono::milliseconds limit) {
    return waitForScreen(
        [&](const std::vector<std::string>& rows) {
            for (const std::string& line : rows) {
                if (line.find(text) != std::string::npos) {
                    return true;
                }
            }
            return false;
        },
        "\"" + std::string(text) + "\" on the screen", limit);
}

// Points the program's printing at a spooler of the test's own by adding variables to the options,
// so it has to be called before start() is given them. A spooler made by an earlier call in the
// same test is used again.
void VarnoE2eTest::printOnPrivateSpooler(StartOptions& options, const std::string& queue) {
    std::string missing = PrivateSpooler::missing();
    if (missing.empty() && !spooler_) {
        spooler_ = std::make_unique<PrivateSpooler>(scratch_ + "/cups");
        missing = spooler_->problem();
        if (missing.empty() && !spooler_->addQueue("varno")) {
            missing = "the queue varno could not be made";
        }
    }
    if (!missing.empty()) {
        // A missing spooler fails the test in CI and skips it elsewhere. Both macros return from
        // this function only, so the calling test runs on unless it checks for the failure or the
        // skip itself.
        const char* ci = std::getenv("CI");
        if (ci != nullptr && *ci != '\0') {
            FAIL() << missing << " in CI: scripts/setup-test-printers.sh installs cups";
        }
        GTEST_SKIP() << missing << ": install cups (scripts/setup-test-printers.sh)";
    }
    // The user's own lpoptions stay out of it.
    options.withVariable(spooler_->serverVariable()).withVariable("HOME=" + scratch_);
    // Setting both variables keeps the values of the environment the tests run in from reaching
    // the program.
    options.withVariable("LPDEST=" + queue).withVariable("PRINTER=");
}

std::vector<std::string> VarnoE2eTest::spooledReports(const std::string& queue) {
    std::vector<std::string> documents;
    // Needs the spooler that printOnPrivateSpooler() makes.
    for (const SpooledJob& job : spooler_->jobs(queue)) {
        documents.push_back(job.document);
    }
    return documents;
}

// Finds the status in the line the shell prints after the program; the shell then sleeps, which
// leaves the line on the screen. "varno-exit-status:130" gives 130. When the limit passes, the
// test is marked failed and the result is empty.
std::optional<int> VarnoE2eTest::waitForExit(std::chrono::milliseconds limit) {
    const std::regex marker(std::string(exitMarker) + "([0-9]+)");
    std::optional<int> status;
    const auto found = waitForScreen(
        [&](const std::vector<std::string>& rows) {
            for (const std::string& line : rows) {
                std::smatch match;
                if (std::regex_search(line, match, marker)) {
                    status = std::stoi(match[1]);
                    return true;
                }
            }
            return false;
        },
        "the program to end", limit);
    if (!found) {
        ADD_FAILURE() << found.message();
    }
    return status;
}

// The pane's process is the shell from start(), and env replaces itself with the program, so the
// program is a direct child of that shell. Checking the parent as well as the name leaves out
// programs of other tests running at the same time. The search repeats because the program may not
// have started yet.
pid_t VarnoE2eTest::programPid() {
    const pid_t shell = tmux_->panePid();
    const auto end = std::chrono::steady_clock::now() + waitLimit;
    while (std::chrono::steady_clock::now() < end) {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            // Only the entries of /proc named by digits alone are processes; stol would throw on
            // names such as "meminfo".
            if (name.find_first_not_of("0123456789") != std::string::npos) {
                continue;
            }
            const pid_t pid = static_cast<pid_t>(std::stol(name));
            std::ifstream comm(entry.path() / "comm");
            std::string command;
            std::getline(comm, command);
            // A process that ended during the search has no name left to read and is passed over.
            if (command == "varno" && parentOf(pid) == shell) {
                return pid;
            }
        }
        std::this_thread::sleep_for(pollInterval);
    }
    ADD_FAILURE() << "the program's process was not found";
    return -1;
}

std::pair<int, int> VarnoE2eTest::cursor() {
    std::istringstream position(tmux_->format("#{cursor_y} #{cursor_x}"));
    int y = -1;
    int x = -1;
    position >> y >> x;
    // tmux counts from 0 and the tests from 1: "12 30" becomes row 13, column 31.
    return {y + 1, x + 1};
}

::testing::AssertionResult VarnoE2eTest::waitForCursor(int row, int column,
                                                       std::chrono::milliseconds limit) {
    return waitForScreen(
        [&](const auto&) { return cursor() == std::make_pair(row, column); },
        "the cursor at row " + std::to_string(row) + ", column " + std::to_string(column), limit);
}

::testing::AssertionResult VarnoE2eTest::terminalRestored() {
    // Call this after waitForExit(): the marker is printed once the program has ended, and the
    // screen is read here without waiting. The modes expected are the main screen, a visible
    // cursor and both keypad modes off.
    const std::string modes = tmux_->format(
        "alternate_on=#{alternate_on} cursor_flag=#{cursor_flag} "
        "keypad_cursor_flag=#{keypad_cursor_flag} keypad_flag=#{keypad_flag}");
    if (modes != "alternate_on=0 cursor_flag=1 keypad_cursor_flag=0 keypad_flag=0") {
        return ::testing::AssertionFailure() << "terminal modes after the program: " << modes;
    }
    // The shell prints "same" only if stty -g gave identical text before and after the program.
    const std::string same = std::string(ttyMarker) + "same";
    for (const std::string& line : screenRows()) {
        if (line.find(same) != std::string::npos) {
            return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure() << "the line settings (stty) differ after the program:\n"
                                         << screenDump();
}

}  // namespace varno::e2e
