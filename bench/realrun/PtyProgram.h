#pragma once
// A program run on a pseudo-terminal of 80 x 25, driven like a person at the
// keyboard: keys typed once a text has appeared, every byte it writes to the
// terminal counted, and its resource use taken when it ends.
#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varno::bench {

using BenchClock = std::chrono::steady_clock;

// What the kernel kept of a program that has ended.
struct ProgramEnd {
    int status = 0;
    // The program's own time on a CPU, in seconds (its scheduler count).
    double ownCpuSeconds = 0;
    // Its user and system time with those of the children it waited for
    // (wait4), in seconds.
    double cpuSeconds = 0;
    // The peak resident size of the program it executed, in kB, as its
    // VmHWM read while it ran (wait4's ru_maxrss would count the copy of
    // this measurement it was forked from).
    long peakResidentKb = 0;
};

class PtyProgram {
  public:
    // Starts argv[0] (searched on PATH) on a new pseudo-terminal with the
    // variables added to its environment ("NAME=value").
    PtyProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment);
    ~PtyProgram();
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    // Reads the terminal until the text appears in what the program wrote
    // since the last keys were typed; false if it does not within the limit.
    bool waitFor(std::string_view text, std::chrono::milliseconds limit);
    // Reads the terminal until it has been quiet for `quiet` (at most for
    // the limit): a frame split over several reads is then all in.
    void settle(std::chrono::milliseconds quiet, std::chrono::milliseconds limit);
    // Types the keys, as one write to the terminal.
    void type(std::string_view keys);
    // Reads the terminal until the program ends, then collects it; nothing
    // if it does not end within the limit (it is then killed).
    std::optional<ProgramEnd> waitForEnd(std::chrono::milliseconds limit);

    // The program's time on a CPU so far, in seconds (while it runs).
    double cpuSecondsSoFar() const;
    // Every byte the program has written to the terminal so far.
    long bytesWritten() const { return static_cast<long>(output_.size()); }
    const std::string& output() const { return output_; }
    // When each read ended, and how much had been read by then.
    struct Arrival {
        std::size_t end = 0;
        BenchClock::time_point at;
    };
    const std::vector<Arrival>& arrivals() const { return arrivals_; }
    // How much had been read each time keys were typed.
    const std::vector<std::size_t>& typedAt() const { return typedAt_; }
    pid_t pid() const { return child_; }

  private:
    // Reads what is there within the wait; false once the terminal is closed.
    bool readFor(std::chrono::milliseconds wait);
    // Keeps the program's peak resident size so far.
    void samplePeakResident();

    pid_t child_ = -1;
    int master_ = -1;
    bool ended_ = false;
    std::string output_;
    std::size_t searchFrom_ = 0;
    std::vector<Arrival> arrivals_;
    std::vector<std::size_t> typedAt_;
    long peakResidentKb_ = 0;
};

}  // namespace varno::bench
