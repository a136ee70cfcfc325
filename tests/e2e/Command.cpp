/*
 * Starts a child process, collects its two output streams through pipes and turns its end into one
 * status number. runCommand prepares the arguments and environment, spawns, drains both pipes and
 * only then reaps the child. Failing to create the pipes or start the program throws
 * std::runtime_error; a program that ran and failed is reported through the result. onPath is a
 * separate lookup that starts nothing.
 */
#include "e2e/Command.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace varno::e2e {

namespace {

// The environment of the test, without TMUX (so tmux never thinks it is
// nested) and with the extra variables, which replace those of the same name.
std::vector<std::string> childEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        bool replaced = name == "TMUX";
        for (const std::string& added : extra) {
            // Whole names are compared: an added "TERM=screen" drops the inherited TERM but keeps
            // TERMINFO.
            replaced = replaced || added.substr(0, added.find('=')) == name;
        }
        if (!replaced) {
            result.push_back(variable);
        }
    }
    result.insert(result.end(), extra.begin(), extra.end());
    return result;
}

// The pointers lead into the strings' own buffers, so the vector must outlive them unchanged; the
// closing null is how argv and envp mark their end.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) {
        result.push_back(s.data());
    }
    result.push_back(nullptr);
    return result;
}

}  // namespace

CommandResult runCommand(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment) {
    int out[2];
    int err[2];
    // Close-on-exec keeps these descriptors out of the child; the dup2 copies made below do not
    // carry the flag and survive.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

    std::vector<std::string> arguments = argv;
    std::vector<std::string> variables = childEnvironment(environment);
    std::vector<char*> argp = pointers(arguments);
    std::vector<char*> envp = pointers(variables);
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, argp[0], &actions, nullptr, argp.data(), envp.data());
    // The parent's write ends go before any reading: while one stayed open, read would never
    // report end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) {
        ::close(out[0]);
        ::close(err[0]);
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(spawned));
    }

    CommandResult result;
    pollfd streams[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* targets[2] = {&result.output, &result.errors};
    int open = 2;
    // Both pipes are drained together, because a child blocked on one full pipe would never close
    // the other.
    while (open > 0) {
        if (::poll(streams, 2, -1) < 0 && errno != EINTR) {
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0 || streams[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t length = ::read(streams[i].fd, buffer, sizeof buffer);
            if (length > 0) {
                targets[i]->append(buffer, static_cast<std::size_t>(length));
            } else if (length == 0 || errno != EINTR) {
                ::close(streams[i].fd);
                // poll skips negative descriptors, so a finished stream no longer wakes the loop.
                streams[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // An exit with 2 gives 2; death by SIGKILL (9) gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

bool onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty PATH entry means the current directory: "/bin::/usr/bin" tries "./name" second.
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace varno::e2e
