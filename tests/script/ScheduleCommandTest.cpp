#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "console/Console.h"
#include "script/CommandRun.h"
#include "script/LoanRequest.h"
#include "script/ScheduleCommand.h"
#include "shell/ScreenLoop.h"
#include "shell/Session.h"
#include "support/ScreenText.h"

namespace varno::testing {
namespace {

// A row as number, year, month, interest, principal and balance, keyed by its
// payment number.
using Rows = std::map<int, std::string>;

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A row of the schedule as the screen and the printer lay it out: the year,
// the month and the number in print zones, three amounts in columns 43-75.
bool addLaidOutRow(const std::string& line, Rows& rows) {
    static const std::regex whole("[0-9]+");
    static const std::regex amount("-?[0-9]+\\.[0-9][0-9]");
    if (line.size() < 75) {
        return false;
    }
    const std::string year = trimmed(line.substr(0, 14));
    const std::string month = trimmed(line.substr(14, 14));
    const std::string number = trimmed(line.substr(28, 14));
    const std::string balance = trimmed(line.substr(42, 11));
    const std::string interest = trimmed(line.substr(53, 11));
    const std::string principal = trimmed(line.substr(64, 11));
    for (const std::string* field : {&year, &month, &number}) {
        if (!std::regex_match(*field, whole)) {
            return false;
        }
    }
    for (const std::string* field : {&balance, &interest, &principal}) {
        if (!std::regex_match(*field, amount)) {
            return false;
        }
    }
    rows[std::stoi(number)] =
        number + " " + year + " " + month + " " + interest + " " + principal + " " + balance;
    return true;
}

Rows printedRows(const std::string& report) {
    Rows rows;
    for (const std::string& line : linesOf(report)) {
        addLaidOutRow(line, rows);
    }
    return rows;
}

Rows csvRows(const std::string& csv, std::string* header) {
    Rows rows;
    const std::vector<std::string> lines = linesOf(csv);
    if (!lines.empty()) {
        *header = lines.front();
    }
    for (std::size_t k = 1; k < lines.size(); ++k) {
        std::vector<std::string> fields;
        std::stringstream line(lines[k]);
        for (std::string field; std::getline(line, field, ',');) {
            fields.push_back(field);
        }
        if (fields.size() != 8) {
            ADD_FAILURE() << "not 8 fields: " << lines[k];
            continue;
        }
        rows[std::stoi(fields[0])] = fields[0] + " " + fields[1] + " " + fields[2] + " " +
                                     fields[4] + " " + fields[5] + " " + fields[7];
    }
    return rows;
}

// The rows of the same printed run typed into the program's screens, as the
// screen showed them whenever it was presented.
Rows shownRows(const std::vector<std::string>& arguments) {
    auto request = readScheduleRequest(arguments);
    if (!std::holds_alternative<ScheduleRequest>(request)) {
        ADD_FAILURE() << std::get<Refusal>(request).reason;
        return {};
    }
    VirtualPlatform vp;
    Console console(vp.platform);
    Session session(console);
    Rows rows;
    vp.terminal.onPresent = [&rows](const ScreenImage& image) {
        for (int row = 1; row <= screenRows; ++row) {
            addLaidOutRow(fullImageRow(image, row), rows);
        }
    };
    // Up to the months: the run stands at the end pause or the selection.
    std::string keys = typedAnswers(std::get<ScheduleRequest>(request), false);
    keys.resize(keys.size() - 2);
    vp.keyboard.type(keys);
    try {
        runScreenLoop(session, EntryPoint::ColdStart);
    } catch (const ScriptExhausted&) {
    }
    return rows;
}

std::vector<std::string> withFormat(std::vector<std::string> arguments, const char* format) {
    arguments.insert(arguments.begin(), "schedule");
    arguments.push_back("--format");
    arguments.push_back(format);
    return arguments;
}

struct LoanCase {
    const char* name;
    std::vector<std::string> arguments;
    // Rows the schedule shows.
    std::size_t rows;
};

const LoanCase loanCases[] = {
    {"ThirtyYears",
     {"--first-payment", "01/01/1995", "--principal", "100000", "--rate", "8.5", "--years", "30"},
     360},
    {"PayoffBalance",
     {"--first-payment", "1995-01-01", "--principal", "100000", "--rate", "8.5", "--years", "30",
      "--payoff-balance", "64000.5"},
     127},
    {"ExtraPrincipal",
     {"--first-payment", "06/01/1995", "--principal", "100000", "--rate", "8.5", "--years", "30",
      "--payoff-balance", "90000", "--extra", "250", "--escrow", "150"},
     140},
    {"DecemberStart",
     {"--first-payment", "12/15/1999", "--principal", "50000", "--rate", "7.25", "--years", "15"},
     180},
    {"OneYearStopsAtItsDecember",
     {"--first-payment", "03/01/2000", "--principal", "5000", "--rate", "6", "--years", "1"},
     10},
    {"FiftyYears",
     {"--first-payment", "01/01/2000", "--principal", "250000", "--rate", "5", "--years", "50"},
     600},
    {"PaidOffInTheFirstYear",
     {"--first-payment", "02/01/2001", "--principal", "10000", "--rate", "5", "--years", "30",
      "--payoff-balance", "3000", "--extra", "500"},
     6},
    {"MonthsBelowTheTerm",
     {"--first-payment", "03/01/1995", "--principal", "100000", "--rate", "8.5", "--years", "30",
      "--months", "11", "--name", "J. Müller"},
     11},
};

class ScheduleFormats : public ::testing::TestWithParam<LoanCase> {};

// The CSV's rows are the printed report's rows and the screen's, number for
// number, for loans that end each way a schedule ends.
TEST_P(ScheduleFormats, CsvRowsAreThePrintedAndTheShownRows) {
    const LoanCase& loan = GetParam();
    const CommandRun csv = runCommand(withFormat(loan.arguments, "csv"));
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(csv.err, "");
    std::string header;
    const Rows fromCsv = csvRows(csv.out, &header);
    EXPECT_EQ(header, "payment_number,year,month,payment,interest,principal,extra,balance");
    EXPECT_EQ(fromCsv.size(), loan.rows);

    const CommandRun text = runCommand(withFormat(loan.arguments, "text"));
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(printedRows(text.out), fromCsv);
    // A schedule that pays the loan off with a December row ends with no
    // pause: the selection blanks row 18, where that row stands, before any
    // frame shows it (the printed report is handed over only after the
    // selection's answer). Every other row is shown.
    Rows shown = shownRows(loan.arguments);
    Rows expected = fromCsv;
    if (shown.size() + 1 == expected.size() && !expected.empty() &&
        expected.rbegin()->second.find(" 12 ") != std::string::npos &&
        expected.rbegin()->second.ends_with(" 0.00")) {
        expected.erase(std::prev(expected.end()));
    }
    EXPECT_EQ(shown, expected);
}

INSTANTIATE_TEST_SUITE_P(Loans, ScheduleFormats, ::testing::ValuesIn(loanCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The golden report's loan printed as text is the golden report, byte for
// byte as a file of reports holds it.
TEST(ScheduleCommand, TextIsThePrintedReport) {
    std::ifstream file(VARNO_GOLDEN_REPORT, std::ios::binary);
    std::string golden((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(golden.empty());
    // The schedule ends at the selection, with no closing form feed.
    ASSERT_NE(golden.substr(golden.size() - 4), "\f\r\n");
    const CommandRun run =
        runCommand({"schedule", "--first-payment", "01/01/1995", "--principal", "100000", "--rate",
                    "8.5", "--years", "30", "--name", "A. BORROWER"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out == golden) << run.out.substr(0, 2000);
}

// The year totals as the screens show them, the last row's quirks, and the
// numbers in '.' decimals with two places.
TEST(ScheduleCommand, CsvTotalsAndTheLastRow) {
    const std::vector<std::string> loan = {
        "schedule", "--first-payment", "01/01/1995", "--principal", "100000", "--rate",
        "8.5",      "--years",         "30",         "--format",    "csv"};
    const CommandRun rows = runCommand(loan);
    const std::vector<std::string> lines = linesOf(rows.out);
    ASSERT_EQ(lines.size(), 361u);
    EXPECT_EQ(lines[1], "1,1995,1,768.91,708.33,60.58,0.00,99939.42");
    // The last payment shows the balance left before it, and 5.91 stays.
    EXPECT_EQ(lines[360], "360,2024,12,768.91,5.45,769.37,0.00,5.91");
    EXPECT_NE(rows.out.find("\r\n"), std::string::npos);

    std::vector<std::string> withTotals = loan;
    withTotals.push_back("--totals");
    const std::vector<std::string> totals = linesOf(runCommand(withTotals).out);
    ASSERT_EQ(totals.size(), 31u);
    EXPECT_EQ(totals[0], "year,interest,principal");
    EXPECT_EQ(totals[1], "1995,8471.00,755.92");
    EXPECT_EQ(totals[3], "1997,8331.46,895.46");
}

// Every value the command takes is checked before anything is written: the
// option, the value and why, then where help is, and exit status 2.
TEST(ScheduleCommand, RefusesBadValues) {
    const std::vector<std::string> good = {"--first-payment", "01/01/1995", "--principal", "100000",
                                           "--rate",          "8.5",        "--years",     "30"};
    // Each case replaces the value of an option given, or adds what it has.
    const struct {
        std::vector<std::string> change;
        const char* reason;
    } cases[] = {
        {{"--principal", "abc"}, "invalid --principal 'abc': not a number in plain decimals"},
        {{"--principal", "0"}, "invalid --principal '0': must be greater than 0"},
        {{"--principal", "-5"}, "invalid --principal '-5': not a number in plain decimals"},
        {{"--principal", "1,000"}, "invalid --principal '1,000': not a number"},
        {{"--rate", "1e3"}, "invalid --rate '1e3': not a number"},
        {{"--rate", "0.0"}, "invalid --rate '0.0': must be greater than 0"},
        {{"--years", ""}, "invalid --years '': not a number"},
        {{"--years", "1.2.3"}, "invalid --years '1.2.3': not a number"},
        {{"--first-payment", "1/1/1995"}, "invalid --first-payment '1/1/1995': not a date"},
        {{"--first-payment", "02/29/1995"}, "invalid --first-payment '02/29/1995': no such day"},
        {{"--first-payment", "1995-13-01"}, "invalid --first-payment '1995-13-01': no such day"},
        {{"--escrow", "x"}, "invalid --escrow 'x': not a number"},
        {{"--payoff-balance", "100000.01"},
         "invalid --payoff-balance '100000.01': larger than the principal"},
        {{"--extra", "100"}, "invalid --extra '100': additional principal needs a present payoff"},
        {{"--months", "0"}, "invalid --months '0': must be at least 1"},
        {{"--months", "12.5"}, "invalid --months '12.5': not a whole number"},
        {{"--name", "tab\there"}, "invalid --name 'tab\there': control characters"},
        {{"--name", "\xe2\x99\xaa"}, "invalid --name '\xe2\x99\xaa': control characters"},
        {{"--name", "\xe4\xb8\xad"}, "invalid --name '\xe4\xb8\xad': a character the program"},
        {{"--name", "\xff"}, "invalid --name '\xff': not UTF-8"},
        {{"--name", std::string(256, 'A')}, "invalid --name 'AAAA"},
        {{"--format", "xml"}, "invalid --format 'xml': not one of text, csv, json"},
        {{"--totals"}, "option '--totals' goes with '--format csv'"},
        {{"--totals=yes"}, "option '--totals' takes no value"},
        {{"--rate", "8.5", "--rate", "9"}, "option '--rate' given twice"},
        {{"--bogus", "1"}, "unknown option '--bogus'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--months"}, "option '--months' needs a value"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"schedule"};
        arguments.insert(arguments.end(), good.begin(), good.end());
        const auto given = std::find(arguments.begin(), arguments.end(), c.change.front());
        if (c.change.size() == 2 && given != arguments.end()) {
            *(given + 1) = c.change.back();
        } else {
            arguments.insert(arguments.end(), c.change.begin(), c.change.end());
        }
        const CommandRun run = runCommand(arguments);
        EXPECT_EQ(run.status, 2) << c.reason;
        EXPECT_EQ(run.out, "") << c.reason;
        EXPECT_TRUE(run.err.starts_with(std::string("varno: ") + c.reason)) << run.err;
        EXPECT_TRUE(run.err.ends_with("\nTry 'varno --help'.\n")) << run.err;
    }
    const CommandRun missing = runCommand({"schedule", "--principal", "1"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "varno: option '--first-payment' is required\nTry 'varno --help'.\n");
}

// A loan whose payment cannot be worked out names the failure, exit status 1,
// and leaves standard output empty in every format.
TEST(ScheduleCommand, ArithmeticFailureWritesNothing) {
    for (const char* format : {"text", "csv", "json"}) {
        const CommandRun run =
            runCommand({"schedule", "--first-payment", "01/01/1995", "--principal", "100000",
                        "--rate", "8.5", "--years", "0.000000000000000000001", "--format", format});
        EXPECT_EQ(run.status, 1) << format;
        EXPECT_EQ(run.out, "") << format;
        EXPECT_EQ(run.err, "varno: arithmetic failure: Division by zero\n") << format;
    }
}

}  // namespace
}  // namespace varno::testing

namespace varno::testing {
namespace {

// --help answers at once, left to right, as on the program's command line; a
// value that reads --help is a value.
TEST(ScriptCommands, Help) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        bool help;
    } cases[] = {
        {{"schedule", "--help"}, 0, true},
        {{"compare", "--rate", "8", "--help", "--bogus"}, 0, true},
        {{"schedule", "--bogus", "--help"}, 2, false},
        {{"schedule", "--name", "--help"}, 2, false},
    };
    for (const auto& c : cases) {
        const CommandRun run = runCommand(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments[1];
        EXPECT_EQ(run.out.starts_with("Usage: varno [OPTION]...\n"), c.help) << c.arguments[1];
        EXPECT_EQ(run.err.empty(), c.help) << run.err;
    }
}

}  // namespace
}  // namespace varno::testing
