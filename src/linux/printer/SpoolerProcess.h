#pragma once
// One `lp` at work on one job: its process, in a process group of its own,
// the whole job on its standard input, and the last of what it says on its
// standard output and error.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "printing/MessageTail.h"

namespace varno {

class SpoolerProcess {
  public:
    // Starts `program` as `lp -t TITLE` reading the job from `job`, a
    // descriptor it reads to its end. The child ends with the program,
    // however the program ends. The errno of a start that failed.
    static std::variant<SpoolerProcess, int> start(const std::string& program,
                                                   const std::string& title, int job);

    SpoolerProcess(SpoolerProcess&& other) noexcept;
    SpoolerProcess& operator=(SpoolerProcess&& other) noexcept;
    SpoolerProcess(const SpoolerProcess&) = delete;
    SpoolerProcess& operator=(const SpoolerProcess&) = delete;
    // Kills and reaps a child still running.
    ~SpoolerProcess();

    // Where lp's messages arrive (-1 once they have all come): a wait for lp
    // wakes when it is readable.
    int messages() const { return messages_; }
    // Takes what lp has said so far, keeping the last of it.
    void readMessages();
    // Whether lp has ended; its status is taken without waiting.
    bool ended();
    // Asks it to end (SIGTERM to its process group).
    void terminate();
    // Kills what is left of it (SIGKILL to its process group) and reaps it,
    // waiting a moment at most.
    void kill();
    // Why the job was not accepted, from how lp ended and what it said last;
    // empty when it ended well or has not ended.
    std::string problem();
    pid_t pid() const { return pid_; }

  private:
    SpoolerProcess(pid_t pid, int messages) : pid_(pid), messages_(messages) {}
    void closeMessages();
    void release();

    pid_t pid_ = -1;
    int messages_ = -1;
    MessageTail said_;
    std::optional<int> status_;
};

// Ends every one of them that is still running: SIGTERM, and SIGKILL for
// those still there after `grace`; all are reaped.
void endSpoolers(const std::vector<SpoolerProcess*>& processes, std::chrono::milliseconds grace);

}  // namespace varno
