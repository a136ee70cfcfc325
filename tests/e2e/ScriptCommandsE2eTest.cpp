// The commands for scripts in the real program: with no terminal, the text
// report equal to what --print-to writes for the same answers typed, the
// JSON and the CSV read back by Python's own parsers, and the refusals.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/Command.h"
#include "e2e/PrintedRun.h"

namespace varno::e2e {
namespace {

using std::chrono::milliseconds;

std::vector<std::string> schedule(std::vector<std::string> options) {
    options.insert(options.begin(), {VARNO_BINARY, "schedule"});
    return options;
}

class ScriptCommandsE2eTest : public PrintedRunE2eTest {};

// Two years of the golden loan typed into the screens and printed into a file,
// then asked of `varno schedule`: the same bytes.
TEST_F(ScriptCommandsE2eTest, TextIsWhatPrintToWritesForTheSameAnswers) {
    const std::string file = scratchDir() + "/report.txt";
    const std::string noSpooler = scratchDir() + "/no-lp";
    std::filesystem::create_directories(noSpooler);
    const std::string dateBefore = todayDateText();
    start(StartOptions()
              .withVariable("PATH=" + noSpooler)
              .withRedirections("--print-to '" + file + "'"));
    // Caps Lock is on in the program: the name comes out in capitals.
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(2, "j. q. public"));
    ASSERT_NO_FATAL_FAILURE(allMonthsToTheSelection());
    typeKeys("3\r");
    ASSERT_EQ(waitForExit(), 0);

    const CommandResult text =
        runCommand(schedule({"--first-payment", "01/01/1995", "--principal", "100000", "--escrow",
                             "0", "--rate", "8.5", "--years", "2", "--name", "J. Q. PUBLIC"}));
    const std::string dateAfter = todayDateText();
    EXPECT_EQ(text.status, 0) << text.errors;
    EXPECT_EQ(text.errors, "");
    const std::string printed = fileText(file);
    ASSERT_NE(printed.find("J. Q. PUBLIC on "), std::string::npos);
    if (dateBefore != dateAfter) {
        GTEST_SKIP() << "the day changed during the test";
    }
    EXPECT_TRUE(text.output == printed)
        << text.output.size() << " bytes against " << printed.size();
}

// The JSON is JSON to Python and the CSV is CSV to Python, and they hold the
// same rows, the same totals and the summary's numbers.
TEST_F(ScriptCommandsE2eTest, JsonAndCsvReadBackInPython) {
    if (!onPath("python3")) {
        GTEST_SKIP() << "no python3";
    }
    const std::vector<std::vector<std::string>> loans = {
        {"--first-payment", "1995-01-01", "--principal", "100000", "--rate", "8.5", "--years",
         "30"},
        {"--first-payment", "12/01/2000", "--principal", "80000", "--rate", "6.75", "--years", "15",
         "--payoff-balance", "50000", "--extra", "300", "--escrow", "120.5", "--name",
         "Zoë \"Q\" Public"},
    };
    const std::string check = R"(
import csv, json, sys
data = json.load(open(sys.argv[1], encoding='utf-8'))
with open(sys.argv[2], newline='') as f:
    rows = list(csv.DictReader(f))
with open(sys.argv[3], newline='') as f:
    totals = list(csv.DictReader(f))
assert len(rows) == len(data['rows']) > 0, (len(rows), len(data['rows']))
for c, j in zip(rows, data['rows']):
    for key in ('payment_number', 'year', 'month'):
        assert int(c[key]) == j[key], (key, c, j)
    for key in ('balance', 'interest', 'principal'):
        assert c[key] == '%.2f' % j[key], (key, c, j)
    assert float(c['payment']) == data['summary']['payment_with_extra'], c
    assert float(c['extra']) == data['terms']['extra'], c
assert [(int(t['year']), t['interest'], t['principal']) for t in totals] == \
       [(t['year'], '%.2f' % t['interest'], '%.2f' % t['principal']) for t in data['year_totals']]
print(data['terms']['name'], len(rows), data['summary']['payment'], data['ending'])
)";
    const std::string script = scratchDir() + "/check.py";
    std::ofstream(script) << check;
    int index = 0;
    for (const auto& loan : loans) {
        const std::string base = scratchDir() + "/loan" + std::to_string(index++);
        const std::pair<const char*, std::vector<std::string>> formats[] = {
            {".json", {"--format", "json"}},
            {".csv", {"--format", "csv"}},
            {".totals.csv", {"--format", "csv", "--totals"}},
        };
        for (const auto& [suffix, format] : formats) {
            std::vector<std::string> options = loan;
            options.insert(options.end(), format.begin(), format.end());
            const CommandResult result = runCommand(schedule(options));
            ASSERT_EQ(result.status, 0) << result.errors;
            std::ofstream(base + suffix, std::ios::binary) << result.output;
        }
        const CommandResult checked =
            runCommand({"python3", script, base + ".json", base + ".csv", base + ".totals.csv"});
        EXPECT_EQ(checked.status, 0) << checked.errors;
        EXPECT_NE(checked.output, "") << checked.errors;
    }
    const CommandResult named =
        runCommand({"python3", script, scratchDir() + "/loan1.json", scratchDir() + "/loan1.csv",
                    scratchDir() + "/loan1.totals.csv"});
    EXPECT_TRUE(named.output.starts_with("Zoë \"Q\" Public ")) << named.output;
}

// The rows are written as they come: a term a hundred times as long takes no
// more memory, in any format.
TEST_F(ScriptCommandsE2eTest, MemoryDoesNotGrowWithTheTerm) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer keeps freed memory aside for a while: its peak grows with
    // every allocation, whatever the program keeps.
    GTEST_SKIP() << "the peak resident size of a sanitizer build says nothing here";
#endif
    if (!onPath("python3")) {
        GTEST_SKIP() << "no python3";
    }
    const std::string measure = R"(
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
)";
    for (const char* format : {"csv", "json", "text"}) {
        long peak[2] = {0, 0};
        int index = 0;
        for (const char* years : {"30", "3000"}) {
            std::vector<std::string> argv = {"python3", "-c", measure};
            const std::vector<std::string> command =
                schedule({"--first-payment", "01/01/1995", "--principal", "100000", "--rate", "8.5",
                          "--years", years, "--format", format});
            argv.insert(argv.end(), command.begin(), command.end());
            const CommandResult result = runCommand(argv);
            ASSERT_EQ(result.status, 0) << result.errors;
            peak[index++] = std::stol(result.output);
        }
        // Kilobytes: within 1 MB of each other.
        EXPECT_LT(peak[1], peak[0] + 1024)
            << format << ": " << peak[0] << " kB for 30 years, " << peak[1] << " kB for 3000";
    }
}

// The program's exit statuses and streams for the commands: a refusal names
// the option, the value and why; nothing reaches standard output unless all
// is good.
TEST_F(ScriptCommandsE2eTest, StatusesAndStreams) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string outputStart;
        std::string errors;
    } cases[] = {
        {{"schedule", "--first-payment", "01/01/1995", "--principal", "100000", "--rate", "8.5",
          "--years", "30", "--months", "two"},
         2,
         "",
         "varno: invalid --months 'two': not a whole number of at most 9 digits\n"
         "Try 'varno --help'.\n"},
        {{"schedule", "--first-payment", "01/01/1995", "--principal", "100000", "--rate", "8.5",
          "--years", "30", "--payoff-balance", "200000"},
         2,
         "",
         "varno: invalid --payoff-balance '200000': larger than the principal\n"
         "Try 'varno --help'.\n"},
        {{"schedule", "--first-payment", "01/01/1995", "--principal", "100000", "--rate", "8.5",
          "--years", "0.000000000000000000001", "--format", "csv"},
         1,
         "",
         "varno: arithmetic failure: Division by zero\n"},
        {{"compare", "--amount", "100000", "--rate", "8.5", "--years", "30", "--target-years", "15",
          "--format", "csv"},
         0,
         "amount,rate_percent,years,target_years,payment_for_term,payment_for_target,"
         "add_to_payment\r\n100000.00,8.5,30,15,768.91,984.74,215.83\r\n",
         ""},
        {{"compare", "--help"}, 0, "Usage: varno [OPTION]...\n", ""},
        {{"compare", "--amount"},
         2,
         "",
         "varno: option '--amount' needs a value\nTry 'varno --help'.\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{VARNO_BINARY};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        const CommandResult result = runCommand(argv, {"LC_ALL=de_DE.UTF-8"});
        EXPECT_EQ(result.status, c.status) << c.errors;
        EXPECT_TRUE(result.output.starts_with(c.outputStart)) << result.output;
        if (c.outputStart.empty()) {
            EXPECT_EQ(result.output, "");
        }
        EXPECT_EQ(result.errors, c.errors);
    }
}

// The bash completion offers the commands, their options and the formats.
TEST(ScriptCommandsCompletionE2eTest, CompletesTheOptions) {
    if (!onPath("bash")) {
        GTEST_SKIP() << "no bash";
    }
    const struct {
        const char* words;
        const char* offered;
    } cases[] = {
        {"varno s", "schedule"},
        {"varno --p", "--print-to"},
        {"varno schedule --pa", "--payoff-balance"},
        {"varno schedule --t", "--totals"},
        {"varno compare --ta", "--target-years"},
        {"varno compare --format j", "json"},
        {"varno schedule --rate ", ""},
    };
    for (const auto& c : cases) {
        const std::string script = std::string("source '") + VARNO_COMPLETION + "'; COMP_WORDS=(" +
                                   c.words + "); [[ \"" + c.words +
                                   "\" == *' ' ]] && COMP_WORDS+=(''); "
                                   "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _varno; "
                                   "echo \"${COMPREPLY[*]}\"";
        const CommandResult result = runCommand({"bash", "-c", script});
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(result.output, std::string(c.offered) + "\n") << c.words;
    }
}

}  // namespace
}  // namespace varno::e2e
