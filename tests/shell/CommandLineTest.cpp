#include "shell/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace varno {
namespace {

// Every command line that ends before the program starts: its status, which
// stream carries the answer, and how that answer begins.
TEST(CommandLine, AnswersAndRefusals) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* standardOutputStart;
        const char* standardError;
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: varno [OPTION]...\n", ""},
        {{"--version"},
         0,
         "varno (VARNO) 6.3\nCopyright (C) 2026 The VARNO developers.\nLicense MIT: ",
         ""},
        {{"--print-to", "report.txt", "--help"}, 0, "Usage: varno", ""},
        {{"--bogus"}, 2, "", "varno: unknown option '--bogus'\nTry 'varno --help'.\n"},
        {{"report.txt"}, 2, "", "varno: unknown option 'report.txt'\nTry 'varno --help'.\n"},
        {{"-h"}, 2, "", "varno: unknown option '-h'\nTry 'varno --help'.\n"},
        {{"--bogus", "--help"}, 2, "", "varno: unknown option '--bogus'\nTry 'varno --help'.\n"},
        {{"--help=now"}, 2, "", "varno: unknown option '--help=now'\nTry 'varno --help'.\n"},
        {{"--print-to"},
         2,
         "",
         "varno: option '--print-to' needs a file name\nTry 'varno --help'.\n"},
        {{"--print-to="},
         2,
         "",
         "varno: option '--print-to' needs a file name\nTry 'varno --help'.\n"},
        {{"--print-to", "a", "stray"},
         2,
         "",
         "varno: unknown option 'stray'\nTry 'varno --help'.\n"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments) {
            line += argument + " ";
        }
        const CommandLineOutcome outcome = readCommandLine(c.arguments);
        EXPECT_FALSE(outcome.run) << line;
        EXPECT_EQ(outcome.exitStatus, c.status) << line;
        EXPECT_TRUE(outcome.standardOutput.starts_with(c.standardOutputStart))
            << line << "\n"
            << outcome.standardOutput;
        EXPECT_EQ(outcome.standardError, c.standardError) << line;
    }
}

// The help names every option on a line of its own, and the version is four
// lines: the version, the copyright, the licence and the build.
TEST(CommandLine, HelpListsEveryOption) {
    const std::string help = readCommandLine({"--help"}).standardOutput;
    for (const char* option : {"\n  --print-to FILE ", "\n  --help ", "\n  --version "}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    const std::string version = readCommandLine({"--version"}).standardOutput;
    EXPECT_EQ(std::count(version.begin(), version.end(), '\n'), 4) << version;
}

// A first argument that names a command for scripts hands it every argument;
// anywhere else it is a stray argument.
TEST(CommandLine, CommandsForScripts) {
    for (const char* command : {"schedule", "compare"}) {
        const std::vector<std::string> arguments = {command, "--help", "--print-to", "x"};
        const CommandLineOutcome outcome = readCommandLine(arguments);
        EXPECT_FALSE(outcome.run);
        ASSERT_TRUE(outcome.scriptCommand) << command;
        EXPECT_EQ(*outcome.scriptCommand, arguments);
        EXPECT_EQ(outcome.standardOutput + outcome.standardError, "");
    }
    const CommandLineOutcome stray = readCommandLine({"--print-to", "a", "schedule"});
    EXPECT_FALSE(stray.scriptCommand);
    EXPECT_EQ(stray.standardError, "varno: unknown option 'schedule'\nTry 'varno --help'.\n");
    // The help shows both commands, with an example each.
    const std::string help = readCommandLine({"--help"}).standardOutput;
    for (const char* text : {"\n  or:  varno schedule ", "\n  or:  varno compare ",
                             "\n  varno schedule --first-payment", "\n  varno compare --amount"}) {
        EXPECT_NE(help.find(text), std::string::npos) << text;
    }
}

// The command lines that start the program, and the file reports go to.
TEST(CommandLine, StartsTheProgram) {
    struct Case {
        std::vector<std::string> arguments;
        // Holds no value when no report file was named.
        std::optional<std::string> printTo;
    };
    // The word after "--print-to" is the file name even if it looks like an option, as with
    // "--help", and the last name given replaces earlier ones.
    const Case cases[] = {
        {{}, std::nullopt},
        {{"--print-to", "report.txt"}, "report.txt"},
        {{"--print-to=/tmp/a b.txt"}, "/tmp/a b.txt"},
        {{"--print-to", "--help"}, "--help"},
        {{"--print-to", "first", "--print-to=second"}, "second"},
    };
    for (const Case& c : cases) {
        const CommandLineOutcome outcome = readCommandLine(c.arguments);
        // Must stop the test on failure, because the next line reads through outcome.run.
        ASSERT_TRUE(outcome.run) << outcome.standardError;
        EXPECT_EQ(outcome.run->printTo, c.printTo);
        EXPECT_EQ(outcome.exitStatus, 0);
        EXPECT_TRUE(outcome.standardOutput.empty());
        EXPECT_TRUE(outcome.standardError.empty());
    }
}

}  // namespace
}  // namespace varno
