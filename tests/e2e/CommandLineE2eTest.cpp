// The options of the real program, with no terminal at all: standard input
// from /dev/null and both output streams read back.
#include <gtest/gtest.h>

#include "e2e/Command.h"

namespace varno::e2e {
namespace {

TEST(CommandLineE2eTest, OptionsNeedNoTerminal) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string outputStart;
        std::string errors;
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: varno [OPTION]...\n", ""},
        {{"--version"}, 0, "varno (VARNO) 6.3\n", ""},
        {{"--bogus"}, 2, "", "varno: unknown option '--bogus'\nTry 'varno --help'.\n"},
        {{"stray"}, 2, "", "varno: unknown option 'stray'\nTry 'varno --help'.\n"},
        // Without an option the program still refuses to start with no terminal.
        {{}, 2, "", "varno: needs an interactive terminal\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{VARNO_BINARY};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const CommandResult result = runCommand(argv);
        const std::string line = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(result.status, c.status) << line;
        EXPECT_TRUE(result.output.starts_with(c.outputStart)) << line << "\n" << result.output;
        EXPECT_EQ(result.errors, c.errors) << line;
    }
}

}  // namespace
}  // namespace varno::e2e
