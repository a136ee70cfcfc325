#include "WriteTally.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

namespace varno::bench {

namespace {

// The byte count a finished write returned ("= 42" at the end), or 0.
long resultOf(std::string_view line) {
    const std::size_t equals = line.rfind("= ");
    if (equals == std::string_view::npos) {
        return 0;
    }
    try {
        return std::max(0L, std::stol(std::string(line.substr(equals + 2))));
    } catch (...) {
        return 0;
    }
}

// Adds one write to the count of its destination, told by the path strace
// shows beside the descriptor ("1</dev/pts/3>", "5<pipe:[1234]>").
void countWrite(std::string_view call, WriteTally& tally, bool ofProgram, bool inSpan) {
    WriteCount* count = &tally.children;
    if (ofProgram) {
        const std::size_t open = call.find('<');
        const std::string_view target =
            open == std::string_view::npos ? std::string_view() : call.substr(open + 1);
        if (target.starts_with("/dev/pts/") || target.starts_with("/dev/tty") ||
            target.starts_with("/dev/ptmx")) {
            count = &tally.terminal;
            if (inSpan) {
                ++tally.terminalInSpan.calls;
                tally.terminalInSpan.bytes += resultOf(call);
            }
        } else if (target.starts_with("pipe:")) {
            count = &tally.pipes;
        } else {
            count = &tally.other;
        }
    }
    ++count->calls;
    count->bytes += resultOf(call);
}

}  // namespace

WriteTally tallyWrites(const std::string& logPath, const std::string& programPath, TimeSpan span) {
    WriteTally tally;
    // The program each process runs, and the one whose exec has not yet
    // returned; a process that executed nothing in the log is not the program.
    std::map<long, std::string> programs;
    std::map<long, std::string> pendingExec;
    // A write cut by another process's line is counted where it resumes,
    // with its byte count and the time it began.
    struct PendingWrite {
        std::string call;
        double time = 0;
    };
    std::map<long, PendingWrite> pendingWrite;
    const std::string execStart = "execve(\"";
    std::ifstream log(logPath);
    for (std::string line; std::getline(log, line);) {
        // "<pid> <seconds.micros> <call>"
        std::istringstream fields(line);
        long pid = -1;
        double time = 0;
        if (!(fields >> pid >> time)) {
            continue;
        }
        const std::size_t callStart =
            line.find_first_not_of(' ', static_cast<std::size_t>(fields.tellg()));
        if (callStart == std::string::npos) {
            continue;
        }
        const std::string_view call = std::string_view(line).substr(callStart);
        const bool inSpan = time >= span.from && time <= span.to;
        const bool unfinished = call.ends_with("<unfinished ...>");
        if (call.starts_with(execStart)) {
            const std::size_t close = call.find('"', execStart.size());
            const std::string path(call.substr(execStart.size(), close - execStart.size()));
            if (unfinished) {
                pendingExec[pid] = path;
            } else if (call.ends_with("= 0")) {
                programs[pid] = path;
            }
        } else if (call.starts_with("<... execve resumed>")) {
            if (call.ends_with("= 0")) {
                programs[pid] = pendingExec[pid];
            }
            pendingExec.erase(pid);
        } else if (call.starts_with("write(")) {
            if (unfinished) {
                pendingWrite[pid] = {std::string(call), time};
            } else {
                countWrite(call, tally, programs[pid] == programPath, inSpan);
            }
        } else if (call.starts_with("<... write resumed>")) {
            const PendingWrite begun = pendingWrite[pid];
            countWrite(begun.call + std::string(call), tally, programs[pid] == programPath,
                       begun.time >= span.from && begun.time <= span.to);
            pendingWrite.erase(pid);
        }
    }
    return tally;
}

}  // namespace varno::bench
