#include "shell/CommandLine.h"

#include <string_view>

#ifndef VARNO_VERSION
#define VARNO_VERSION "unknown"
#endif
#ifndef VARNO_BUILD_TYPE
#define VARNO_BUILD_TYPE "unknown"
#endif

namespace varno {

namespace {

constexpr std::string_view printToOption = "--print-to";

const char* const helpText =
    "Usage: varno [OPTION]...\n"
    "Works out the payments of a fixed-rate loan paid monthly, on a full-screen\n"
    "80x25 terminal: an early payoff comparison and an amortization schedule.\n"
    "\n"
    "  --print-to FILE  print reports into FILE (UTF-8 text) instead of a printer;\n"
    "                   a PDF document for each report when FILE ends in .pdf\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n";

std::string versionText() {
    return std::string("varno (VARNO) " VARNO_VERSION "\n") +
           "Copyright (C) 2026 The VARNO developers.\n"
           "License MIT: the MIT licence (Expat) <https://opensource.org/license/mit>.\n"
           "Built with GCC " __VERSION__ " (" VARNO_BUILD_TYPE ").\n";
}

CommandLineOutcome refusal(const std::string& reason) {
    CommandLineOutcome outcome;
    outcome.standardError = "varno: " + reason + "\nTry 'varno --help'.\n";
    outcome.exitStatus = exitUsage;
    return outcome;
}

CommandLineOutcome answer(std::string text) {
    CommandLineOutcome outcome;
    outcome.standardOutput = std::move(text);
    return outcome;
}

}  // namespace

CommandLineOutcome readCommandLine(const std::vector<std::string>& arguments) {
    ProgramOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help") {
            return answer(helpText);
        }
        if (argument == "--version") {
            return answer(versionText());
        }
        std::optional<std::string> file;
        if (argument == printToOption) {
            if (i + 1 == arguments.size()) {
                return refusal("option '--print-to' needs a file name");
            }
            file = arguments[++i];
        } else if (argument.starts_with(std::string(printToOption) + "=")) {
            file = argument.substr(printToOption.size() + 1);
        } else {
            return refusal("unknown option '" + argument + "'");
        }
        if (file->empty()) {
            return refusal("option '--print-to' needs a file name");
        }
        options.printTo = std::move(file);
    }
    CommandLineOutcome outcome;
    outcome.run = std::move(options);
    return outcome;
}

}  // namespace varno
