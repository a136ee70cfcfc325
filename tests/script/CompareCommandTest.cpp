/*
 * Checks the compare command against the interactive program, which serves as the reference for
 * its text output. Each good comparison is run through the command once per format and also typed
 * into a simulated session, whose result rows must equal the text. CSV and JSON are held to
 * literal amounts instead. A second table covers runs that must fail, checking the exit status,
 * the whole error message and an empty standard output.
 */
#include <gtest/gtest.h>

#include "console/Console.h"
#include "script/CommandRun.h"
#include "shell/ScreenLoop.h"
#include "shell/Session.h"
#include "support/ScreenText.h"

namespace varno::testing {
namespace {

// Values stay strings so that malformed ones such as "8,5" or "30 yrs" reach the command's own
// checks unchanged.
std::vector<std::string> compareArguments(const std::string& amount, const std::string& rate,
                                          const std::string& years, const std::string& target,
                                          const char* format) {
    return {"compare", "--amount",       amount, "--rate",   rate,  "--years",
            years,     "--target-years", target, "--format", format};
}

// Rows 10 to 15 of the comparison screen typed from the menu, as it stands
// waiting for a key.
std::string comparisonScreenRows(const std::string& amount, const std::string& rate,
                                 const std::string& years, const std::string& target) {
    VirtualPlatform vp;
    Console console(vp.platform);
    Session session(console);
    // The menu takes the leading "1" as a single key, so "1100000\r" picks the comparison and then
    // answers 100000. The answers must follow the order in which the screen asks its questions.
    vp.keyboard.type("1" + amount + "\r" + rate + "\r" + years + "\r" + target + "\r");
    // No key is typed for the wait under the results, so running out of keys is the expected way
    // out of the loop. The console is declared outside the try so its screen can still be read
    // afterwards.
    try {
        runScreenLoop(session, EntryPoint::ColdStart);
    } catch (const ScriptExhausted&) {
    }
    std::string rows;
    // Blank row 13 between the payments and the increase is kept as a bare newline, so the
    // command's text must contain it too.
    for (int row = 10; row <= 15; ++row) {
        rows += trimmedRow(console.screen(), row) + "\n";
    }
    return rows;
}

// The text is the result screen's rows; CSV and JSON carry the same amounts
// in cents, for the comparisons whose results the screen shows differently
// from a plain difference.
TEST(CompareCommand, TheResultInEveryFormat) {
    const struct {
        const char *amount, *rate, *years, *target;
        const char* csvRow;
        // Includes the closing brace, which pins the increase as the last member of the JSON
        // object.
        const char* jsonIncrease;
    } cases[] = {
        {"100000", "8.5", "30", "15", "100000.00,8.5,30,15,768.91,984.74,215.83",
         "\"add_to_payment\": 215.83}"},
        // One cent more than the difference of the two payments shown.
        {"100000", "8", "30", "15", "100000.00,8,30,15,733.77,955.65,221.89",
         "\"add_to_payment\": 221.89}"},
        {"100000", "8.5", "15", "30", "100000.00,8.5,15,30,984.74,768.91,-215.83",
         "\"add_to_payment\": -215.83}"},
        {"2500.5", "12", "10", "10", "2500.50,12,10,10,35.88,35.88,0.00",
         "\"add_to_payment\": 0.00}"},
    };
    for (const auto& c : cases) {
        const CommandRun text =
            runCommand(compareArguments(c.amount, c.rate, c.years, c.target, "text"));
        EXPECT_EQ(text.status, 0) << text.err;
        EXPECT_EQ(text.out, comparisonScreenRows(c.amount, c.rate, c.years, c.target));
        // Equality alone would also hold if both sides lacked a result, so this makes sure a
        // payment line is really there.
        EXPECT_NE(text.out.find(std::string("    PAYMENT FOR ") + c.years + " YEARS"),
                  std::string::npos)
            << text.out;

        const CommandRun csv =
            runCommand(compareArguments(c.amount, c.rate, c.years, c.target, "csv"));
        // CSV lines end in "\r\n", while the text and JSON end in "\n". The amount gains two
        // decimals (2500.5 becomes 2500.50), but the rate stays 8.5 or 8.
        EXPECT_EQ(csv.out, std::string("amount,rate_percent,years,target_years,payment_for_term,"
                                       "payment_for_target,add_to_payment\r\n") +
                               c.csvRow + "\r\n");

        const CommandRun json =
            runCommand(compareArguments(c.amount, c.rate, c.years, c.target, "json"));
        EXPECT_TRUE(json.out.ends_with(std::string(c.jsonIncrease) + "\n")) << json.out;
    }
}

// The command is stricter than the screen, which reads 8,5 as 8 and accepts "30 yrs". Refused
// arguments give status 2 with a help hint, and a failed calculation gives status 1 without one.
TEST(CompareCommand, RefusalsAndFailures) {
    const struct {
        // A full argument list, because the first case leaves out an option that compareArguments
        // always supplies.
        std::vector<std::string> arguments;
        int status;
        const char* err;
    } cases[] = {
        {{"compare", "--amount", "100000", "--rate", "8.5", "--years", "30"},
         2,
         "varno: option '--target-years' is required\nTry 'varno --help'.\n"},
        {compareArguments("0", "8.5", "30", "15", "text"), 2,
         "varno: invalid --amount '0': must be greater than 0\nTry 'varno --help'.\n"},
        {compareArguments("100000", "8,5", "30", "15", "text"), 2,
         "varno: invalid --rate '8,5': not a number in plain decimals (such as 8.5)\n"
         "Try 'varno --help'.\n"},
        {compareArguments("100000", "8.5", "30 yrs", "15", "text"), 2,
         "varno: invalid --years '30 yrs': not a number in plain decimals (such as 8.5)\n"
         "Try 'varno --help'.\n"},
        {compareArguments("100000", "8.5", "30", "15", "pdf"), 2,
         "varno: invalid --format 'pdf': not one of text, csv, json\nTry 'varno --help'.\n"},
        // A term so short that the power rounds to 1.
        {compareArguments("100000", "8.5", "0.000000000000000000001", "15", "json"), 1,
         "varno: arithmetic failure in comparisonScreen: Division by zero\n"},
    };
    for (const auto& c : cases) {
        const CommandRun run = runCommand(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "") << c.err;
    }
}

}  // namespace
}  // namespace varno::testing
