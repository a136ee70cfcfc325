/*
 * Drives a private tmux server through the tmux command line, one command run per request. The
 * constructor starts the server and its pane in a single call; the other methods send keys, read
 * the screen or ask for values of the pane. All of them pass through one helper that names the
 * server by its socket, which keeps sessions running side by side apart. Styled cells are rebuilt
 * from the SGR sequences in a coloured capture. The destructor ends the server and removes its
 * socket file.
 */
#include "e2e/TmuxSession.h"

#include <unistd.h>

#include <atomic>
#include <sstream>
#include <stdexcept>

#include "e2e/Command.h"

namespace varno::e2e {

namespace {

constexpr const char* paneTarget = "e2e";

// The process id keeps test processes apart, the counter the sessions within one process: process
// 4711 gets varno-e2e-4711-0, then varno-e2e-4711-1.
std::string uniqueSocketName() {
    static std::atomic<int> counter{0};
    return "varno-e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

TmuxSession::TmuxSession(const std::string& shellCommand, TerminalSize size,
                         const std::string& term, const std::string& recordTo)
    : socket_(uniqueSocketName()) {
    // The pane first runs a placeholder, so that every option is set before
    // the program starts; respawn-pane then replaces it.
    std::vector<std::string> commands = {"new-session", "-d",
                                         "-s",          paneTarget,
                                         "-x",          std::to_string(size.columns),
                                         "-y",          std::to_string(size.rows),
                                         "sleep 300"};
    // With remain-on-exit the last screen can still be captured after the pane's command ends;
    // with window-size manual the size changes through resize() alone.
    const std::pair<std::string, std::string> options[] = {{"status", "off"},
                                                           {"escape-time", "0"},
                                                           {"remain-on-exit", "on"},
                                                           {"default-terminal", term},
                                                           {"window-size", "manual"}};
    for (const auto& [option, value] : options) {
        // An argument that is just ";" separates tmux commands, so the whole setup goes out in one
        // call.
        commands.insert(commands.end(), {";", "set", "-g", option, value});
    }
    if (!recordTo.empty()) {
        // The pipe stays with the pane when respawn-pane starts the program.
        commands.insert(commands.end(),
                        {";", "pipe-pane", "-O", "-t", paneTarget, "cat >> '" + recordTo + "'"});
    }
    // -k ends the placeholder, which is still running. The new process gets its TERM from
    // default-terminal as set above, since a pane takes it when its process starts.
    commands.insert(commands.end(), {";", "respawn-pane", "-k", "-t", paneTarget, shellCommand});
    tmux(commands);
    // Asked for while the server is up, because the destructor needs the path when the server can
    // no longer answer.
    socketPath_ = format("#{socket_path}");
}

TmuxSession::~TmuxSession() {
    try {
        // tmux() throws on a failed command, and an exception leaving a destructor would end the
        // whole test process.
        tmux({"kill-server"});
    } catch (...) {
        // The server is gone already.
    }
    // tmux leaves the socket file behind.
    if (!socketPath_.empty()) {
        unlink(socketPath_.c_str());
    }
}

// Runs one tmux command on this session's server and returns its output. There must be at least
// one argument, as the first names the command in the error thrown for a status other than 0.
std::string TmuxSession::tmux(std::vector<std::string> arguments) {
    std::vector<std::string> argv = {"tmux", "-L", socket_, "-f", "/dev/null"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const CommandResult result = runCommand(argv);
    if (result.status != 0) {
        throw std::runtime_error("tmux " + arguments.front() + " failed: " + result.errors);
    }
    return result.output;
}

void TmuxSession::typeText(std::string_view text) {
    // -l sends the characters literally: "Enter" is typed as five letters here, while pressKey()
    // presses the key.
    tmux({"send-keys", "-t", paneTarget, "-l", std::string(text)});
}

void TmuxSession::pressKey(std::string_view keyName) {
    tmux({"send-keys", "-t", paneTarget, std::string(keyName)});
}

std::vector<std::string> TmuxSession::capture(bool colours) {
    std::vector<std::string> arguments = {"capture-pane", "-p", "-N", "-t", paneTarget};
    if (colours) {
        arguments.push_back("-e");
    }
    std::istringstream text(tmux(arguments));
    std::vector<std::string> rows;
    for (std::string line; std::getline(text, line);) {
        rows.push_back(line);
    }
    return rows;
}

// Carries one style along the text and stores a copy of it with each character, while escape
// sequences only change the style. "\x1b[1;32mA" gives one cell: A, bold, foreground "32".
std::vector<std::vector<StyledCell>> TmuxSession::captureStyled() {
    std::vector<std::vector<StyledCell>> cells;
    // A style holds on until changed, also past the end of a row.
    StyledCell style;
    for (const std::string& row : capture(true)) {
        std::vector<StyledCell>& line = cells.emplace_back();
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (row[i] != '\x1b') {
                style.glyph = row[i];
                line.push_back(style);
                continue;
            }
            const std::size_t end = row.find('m', i);
            if (end == std::string::npos) {
                break;
            }
            // Leaves out the escape character, the bracket and the final m: for "\x1b[32m" at i =
            // 0, end is 4 and two characters from index 2 remain, "32".
            const std::string parameters = row.substr(i + 2, end - i - 2);
            i = end;
            // A sequence without numbers is a reset like 0; it yields no codes, so the loop below
            // would miss it.
            if (parameters.empty()) {
                style = StyledCell{};
            }
            std::vector<std::string> codes;
            std::istringstream stream(parameters);
            for (std::string code; std::getline(stream, code, ';');) {
                codes.push_back(code);
            }
            for (std::size_t c = 0; c < codes.size(); ++c) {
                const int number = codes[c].empty() ? 0 : std::stoi(codes[c]);
                if (number == 38 || number == 48) {
                    // 5;N or 2;R;G;B after it.
                    const std::size_t parts = c + 1 < codes.size() && codes[c + 1] == "5" ? 2 : 4;
                    std::string colour = codes[c];
                    // Moves c over the parts as it joins them, so that the 5 and 34 of "38;5;34"
                    // are not read as styles of their own.
                    for (std::size_t p = 0; p < parts && c + 1 < codes.size(); ++p) {
                        colour += ";" + codes[++c];
                    }
                    (number == 38 ? style.foreground : style.background) = colour;
                } else if (number == 0) {
                    style = StyledCell{};
                } else if (number == 1) {
                    style.bold = true;
                } else if (number == 22) {
                    style.bold = false;
                } else if ((number >= 30 && number <= 39) || (number >= 90 && number <= 97)) {
                    // A foreground set back with 39 is stored as "39", the default of StyledCell,
                    // and so compares equal to one that was never set.
                    style.foreground = std::to_string(number);
                } else if ((number >= 40 && number <= 49) || (number >= 100 && number <= 107)) {
                    style.background = std::to_string(number);
                }
            }
        }
    }
    return cells;
}

std::string TmuxSession::format(std::string_view text) {
    std::string value = tmux({"display-message", "-p", "-t", paneTarget, std::string(text)});
    // display-message ends its answer with a line feed, which would get into the socket path and
    // into comparisons of modes.
    while (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    return value;
}

void TmuxSession::resize(TerminalSize size) {
    tmux({"resize-window", "-t", paneTarget, "-x", std::to_string(size.columns), "-y",
          std::to_string(size.rows)});
}

pid_t TmuxSession::panePid() {
    return static_cast<pid_t>(std::stol(format("#{pane_pid}")));
}

}  // namespace varno::e2e
