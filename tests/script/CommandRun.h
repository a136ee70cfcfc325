#pragma once
// Runs a command for scripts as main runs it, with standard output and
// standard error caught in memory and the test clock's day as today.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "script/ScriptCommands.h"
#include "support/VirtualPlatform.h"

namespace varno::testing {

struct CommandRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A stream into memory, read back once it is closed.
class MemoryStream {
  public:
    MemoryStream() : stream_(open_memstream(&data_, &size_)) {}
    ~MemoryStream() {
        close();
        std::free(data_);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    std::FILE* stream() const { return stream_; }
    std::string text() {
        close();
        return std::string(data_, size_);
    }

  private:
    void close() {
        if (stream_ != nullptr) {
            std::fclose(stream_);
            stream_ = nullptr;
        }
    }
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

inline CommandRun runCommand(const std::vector<std::string>& arguments) {
    TestClock clock;
    MemoryStream out, err;
    CommandRun run;
    run.status = runScriptCommand(arguments, clock, out.stream(), err.stream()).value_or(-1);
    run.out = out.text();
    run.err = err.text();
    return run;
}

// The lines of a text, cut at "\r\n" or "\n".
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::size_t length = end - start;
        if (length > 0 && text[end - 1] == '\r') {
            --length;
        }
        lines.push_back(text.substr(start, length));
    }
    return lines;
}

}  // namespace varno::testing
