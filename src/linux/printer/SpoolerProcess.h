#pragma once
// One `lp` at work on one job: its process, in a process group of its own,
// the pipe to its standard input, and what it says on its standard output
// and error.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace varno {

class SpoolerProcess {
  public:
    // Starts `program` as `lp -t TITLE`, reading the job from a pipe whose
    // end here does not block. The child ends with the program, however the
    // program ends. The errno of a start that failed.
    static std::variant<SpoolerProcess, int> start(const std::string& program,
                                                   const std::string& title);

    SpoolerProcess(SpoolerProcess&& other) noexcept;
    SpoolerProcess& operator=(SpoolerProcess&& other) noexcept;
    SpoolerProcess(const SpoolerProcess&) = delete;
    SpoolerProcess& operator=(const SpoolerProcess&) = delete;
    // Kills and reaps a child still running.
    ~SpoolerProcess();

    // Where the job's bytes are written.
    int input() const { return input_; }
    // The end of the job: lp hands what it got to the spooler.
    void closeInput();
    // Whether lp has ended; its status is taken without waiting.
    bool ended();
    // Asks it to end (SIGTERM to its process group).
    void terminate();
    // Kills what is left of it (SIGKILL to its process group) and reaps it,
    // waiting a moment at most.
    void kill();
    // Why the job was not accepted, from how lp ended and what it said last;
    // empty when it ended well or has not ended.
    std::string problem() const;
    pid_t pid() const { return pid_; }

  private:
    SpoolerProcess(pid_t pid, int input, int messages)
        : pid_(pid), input_(input), messages_(messages) {}
    // The last line lp wrote on its standard output or error.
    std::string lastMessage() const;
    void release();

    pid_t pid_ = -1;
    int input_ = -1;
    int messages_ = -1;
    std::optional<int> status_;
};

// Ends every one of them that is still running: SIGTERM, and SIGKILL for
// those still there after `grace`; all are reaped.
void endSpoolers(const std::vector<SpoolerProcess*>& processes, std::chrono::milliseconds grace);

}  // namespace varno
