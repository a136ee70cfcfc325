#pragma once
// The write() calls of a run, counted from the log of `strace -f -ttt -y -e
// trace=write,execve`: those of the program itself by where they went, and
// those of the processes it started (the spooler) apart.
#include <string>

namespace varno::bench {

struct WriteCount {
    long calls = 0;
    long bytes = 0;
};

struct WriteTally {
    // The program's writes to its terminal, to pipes (the spooler's input)
    // and to anything else (files, standard error on a file).
    WriteCount terminal;
    WriteCount pipes;
    WriteCount other;
    // Every write of the other processes in the log.
    WriteCount children;
    // The program's writes to its terminal that began within the span given.
    WriteCount terminalInSpan;
};

// A span of the system clock, in seconds since the epoch.
struct TimeSpan {
    double from = 0;
    double to = 0;
};

// Tallies the log; the program is the process that executed programPath.
WriteTally tallyWrites(const std::string& logPath, const std::string& programPath, TimeSpan span);

}  // namespace varno::bench
