/*
 * Runs a private cupsd as a child process, with its configuration, spool and logs under one
 * folder. The constructor writes the configuration, forks the daemon and polls it until it answers
 * or ten seconds pass. Queue commands then go through the CUPS command-line tools, pointed at the
 * private socket by an environment variable, while job documents are read straight from the spool
 * folder. The child's pid ties the rest together: freezing, thawing and the destructor all signal
 * it.
 */
#include "e2e/PrivateSpooler.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "e2e/Command.h"
#include "e2e/VarnoE2eTest.h"

namespace varno::e2e {

namespace {

const std::string cupsd = "/usr/sbin/cupsd";

}  // namespace

std::string PrivateSpooler::missing() {
    if (access(cupsd.c_str(), X_OK) != 0) {
        return "no " + cupsd;
    }
    for (const char* command : {"lpadmin", "lpstat", "cupsreject", "cupsdisable"}) {
        if (!onPath(command)) {
            return std::string("no ") + command + " on PATH";
        }
    }
    return {};
}

PrivateSpooler::PrivateSpooler(const std::string& folder)
    : folder_(folder), socket_(folder + "/cups.sock") {
    namespace fs = std::filesystem;
    // The configuration below points cupsd at these folders, so they are made before it starts.
    for (const char* sub : {"spool/tmp", "cache", "state", "log", "ppd"}) {
        fs::create_directories(fs::path(folder_) / sub);
    }
    // Jobs are kept after printing, so that their documents can be read.
    std::ofstream(folder_ + "/cupsd.conf") << "Listen " << socket_
                                           << "\n"
                                              "LogLevel warn\n"
                                              "PreserveJobFiles Yes\n"
                                              "PreserveJobHistory Yes\n"
                                              "Browsing No\n"
                                              "DefaultAuthType None\n"
                                              "<Location />\nOrder allow,deny\nAllow all\n"
                                              "</Location>\n"
                                              "<Policy default>\n<Limit All>\nOrder deny,allow\n"
                                              "</Limit>\n</Policy>\n";
    // FileDevice lets a queue use a file: URI, which addQueue needs for file:/dev/null.
    std::ofstream(folder_ + "/cups-files.conf")
        << "ServerRoot " << folder_ << "\nRequestRoot " << folder_ << "/spool\nTempDir " << folder_
        << "/spool/tmp\nCacheDir " << folder_ << "/cache\nStateDir " << folder_
        << "/state\nAccessLog " << folder_ << "/log/access_log\nErrorLog " << folder_
        << "/log/error_log\nPageLog " << folder_ << "/log/page_log\nFileDevice Yes\n";
    pid_ = fork();
    if (pid_ == 0) {
        // A process group of its own keeps a Ctrl+C typed at the test's terminal from reaching the
        // daemon.
        setpgid(0, 0);
        const std::string conf = folder_ + "/cupsd.conf";
        const std::string files = folder_ + "/cups-files.conf";
        // With -f cupsd stays in the foreground, so pid_ remains the daemon's own pid for the
        // later signals and waitpid.
        execl(cupsd.c_str(), cupsd.c_str(), "-f", "-c", conf.c_str(), "-s", files.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit skips the exit handlers and stream buffers copied
        // from the parent.
        _exit(127);
    }
    if (pid_ < 0) {
        problem_ = "cupsd could not be started";
        return;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        const CommandResult answer = runCommand({"lpstat", "-r"}, {serverVariable()});
        if (answer.output.find("scheduler is running") != std::string::npos &&
            answer.output.find("not") == std::string::npos) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // pid_ stays set here, so the destructor still ends and reaps the child.
    problem_ = "the private cupsd did not answer: " + fileText(folder_ + "/log/error_log");
}

PrivateSpooler::~PrivateSpooler() {
    if (pid_ > 0) {
        // A stopped process does not act on SIGTERM until it is continued.
        if (frozen_) {
            kill(pid_, SIGCONT);
        }
        kill(pid_, SIGTERM);
        int status = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Zero means the child still runs; its pid or an error ends the loop. After five seconds
        // SIGKILL follows, and a blocking wait reaps it.
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= end) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

bool PrivateSpooler::run(const std::vector<std::string>& argv) {
    return runCommand(argv, {serverVariable()}).status == 0;
}

bool PrivateSpooler::addQueue(const std::string& name) {
    // Raw queues are deprecated in CUPS 2.4 but still work; lpadmin says so.
    return run({"lpadmin", "-p", name, "-E", "-v", "file:/dev/null", "-m", "raw"});
}

bool PrivateSpooler::reject(const std::string& name) {
    return run({"cupsreject", "-r", "closed for the test", name});
}

bool PrivateSpooler::stopQueue(const std::string& name) {
    return run({"cupsdisable", name});
}

std::vector<SpooledJob> PrivateSpooler::jobs(const std::string& queue) {
    // The set puts the ids in ascending order, whatever order lpstat lists them in.
    std::set<int> ids;
    // "-W all" lists completed jobs too, not just waiting ones.
    std::istringstream lines(
        runCommand({"lpstat", "-W", "all", "-o", queue}, {serverVariable()}).output);
    // For queue "q", a line starting "q-12 " gives id 12.
    const std::regex line(queue + "-(\\d+)\\s.*");
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (std::regex_match(text, match, line)) {
            ids.insert(std::stoi(match[1]));
        }
    }
    std::vector<SpooledJob> found;
    for (int id : ids) {
        char name[32];
        // Job 7 is read from /spool/d00007-001, its first document only.
        std::snprintf(name, sizeof name, "/spool/d%05d-001", id);
        SpooledJob job{id, fileText(folder_ + name)};
        found.push_back(std::move(job));
    }
    return found;
}

void PrivateSpooler::freeze() {
    if (pid_ > 0) {
        kill(pid_, SIGSTOP);
        // Remembered so that the destructor continues the daemon before ending it.
        frozen_ = true;
    }
}

void PrivateSpooler::thaw() {
    if (pid_ > 0) {
        kill(pid_, SIGCONT);
        frozen_ = false;
    }
}

}  // namespace varno::e2e
