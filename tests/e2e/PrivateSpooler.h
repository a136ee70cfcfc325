#pragma once
// A print scheduler of the test's own: cupsd in a folder of the test, on a
// socket of its own, with raw queues whose jobs stay in its spool folder, so
// that a test can read what the program printed, make a queue refuse jobs or
// stop, and stop the scheduler itself, without touching the system's.
#include <sys/types.h>

#include <string>
#include <vector>

namespace varno::e2e {

struct SpooledJob {
    int id = 0;
    // The job's document as the scheduler keeps it; empty when none came.
    std::string document;
};

class PrivateSpooler {
  public:
    // Why a scheduler cannot run here (no cupsd), or empty.
    static std::string missing();

    // Starts cupsd in `folder`; `started()` says whether it answers.
    explicit PrivateSpooler(const std::string& folder);
    ~PrivateSpooler();
    PrivateSpooler(const PrivateSpooler&) = delete;
    PrivateSpooler& operator=(const PrivateSpooler&) = delete;

    // Empty when it answers; what went wrong otherwise.
    const std::string& problem() const { return problem_; }

    // The variable that sends the program, and the CUPS commands, to it.
    std::string serverVariable() const { return "CUPS_SERVER=" + socket_; }

    // A raw queue that accepts jobs and keeps them; true when made.
    bool addQueue(const std::string& name);
    // The queue refuses new jobs (cupsreject).
    bool reject(const std::string& name);
    // The queue stops printing but takes jobs (cupsdisable).
    bool stopQueue(const std::string& name);

    // Every job of the queue, oldest first.
    std::vector<SpooledJob> jobs(const std::string& queue);

    // The scheduler stops answering (SIGSTOP), or answers again (SIGCONT).
    void freeze();
    void thaw();

  private:
    bool run(const std::vector<std::string>& argv);

    std::string folder_;
    std::string socket_;
    pid_t pid_ = -1;
    bool frozen_ = false;
    std::string problem_;
};

}  // namespace varno::e2e
