/*
 * Turns the argument list into one outcome: a script command to pass on, a text with an exit
 * status, or options to run the program with. Arguments are read left to right and the first one
 * that settles the matter returns at once, dropping options gathered before it. Nothing is printed
 * or opened here; the caller acts on whichever fields of the outcome are filled.
 */
#include "shell/CommandLine.h"

#include <string_view>

#ifndef VARNO_VERSION
// Must stay a string literal, because versionText() joins it to its neighbours by literal
// concatenation.
#define VARNO_VERSION "unknown"
#endif
#ifndef VARNO_BUILD_TYPE
#define VARNO_BUILD_TYPE "unknown"
#endif

namespace varno {

namespace {

constexpr std::string_view printToOption = "--print-to";

const std::string helpText =
    "Usage: varno [OPTION]...\n"
    "  or:  varno schedule --first-payment DATE --principal AMOUNT --rate PERCENT\n"
    "                      --years YEARS [OPTION]...\n"
    "  or:  varno compare --amount AMOUNT --rate PERCENT --years YEARS\n"
    "                     --target-years YEARS [--format FORMAT]\n"
    "Works out the payments of a fixed-rate loan paid monthly, on a full-screen\n"
    "80x25 terminal: an early payoff comparison and an amortization schedule.\n"
    "\n"
    "  --print-to FILE  print reports into FILE (UTF-8 text) instead of a printer;\n"
    "                   a PDF document for each report when FILE ends in .pdf\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "The commands for scripts write on standard output, without the full screen:\n"
    "  schedule  the amortization schedule of a printed run\n"
    "    --first-payment DATE    the first payment, MM/DD/YYYY or YYYY-MM-DD\n"
    "    --principal AMOUNT      the amount of the loan\n"
    "    --rate PERCENT          the annual interest rate, in percent\n"
    "    --years YEARS           the term of the loan\n"
    "    --escrow AMOUNT         insurance and taxes a month\n"
    "    --payoff-balance AMOUNT the present payoff balance the schedule starts from\n"
    "    --extra AMOUNT          additional principal a month (with --payoff-balance)\n"
    "    --months N              the months to show (every month of the term)\n"
    "    --name NAME             the borrower on the printed report\n"
    "    --format FORMAT         text (the printed report, as --print-to writes it),\n"
    "                            csv (one row a month) or json\n"
    "    --totals                with --format csv: the year totals instead of the rows\n"
    "  compare   the early payoff comparison\n"
    "    --amount AMOUNT --rate PERCENT --years YEARS --target-years YEARS\n"
    "    --format FORMAT         text (the comparison's result), csv or json\n"
    "Amounts are plain decimals (100000, 8.5). A value that is refused is named on\n"
    "standard error (exit status 2); a loan that cannot be worked out exits with 1.\n"
    "\n"
    "Examples:\n"
    "  varno schedule --first-payment 01/01/1995 --principal 100000 --rate 8.5 \\\n"
    "      --years 30 --format csv > schedule.csv\n"
    "  varno compare --amount 100000 --rate 8.5 --years 30 --target-years 15\n";

std::string versionText() {
    return std::string("varno (VARNO) " VARNO_VERSION "\n") +
           "Copyright (C) 2026 The VARNO developers.\n"
           "License MIT: the MIT licence (Expat) <https://opensource.org/license/mit>.\n"
           "Built with GCC " __VERSION__ " (" VARNO_BUILD_TYPE ").\n";
}

// Leaves `run` and `scriptCommand` unset, so a refused line carries only the message and the usage
// status.
CommandLineOutcome refusal(const std::string& reason) {
    CommandLineOutcome outcome;
    outcome.standardError = "varno: " + reason + "\nTry 'varno --help'.\n";
    outcome.exitStatus = exitUsage;
    return outcome;
}

// Exit status keeps its default of 0, and `run` stays unset so the program's screens are not asked
// for.
CommandLineOutcome answer(std::string text) {
    CommandLineOutcome outcome;
    outcome.standardOutput = std::move(text);
    return outcome;
}

}  // namespace

const std::string& commandLineHelp() {
    return helpText;
}

CommandLineOutcome readCommandLine(const std::vector<std::string>& arguments) {
    // Only the first position counts: `schedule --help` is passed on whole, its name included,
    // while `--print-to a.txt schedule` reaches the loop and is refused as an unknown option.
    if (!arguments.empty() &&
        (arguments.front() == scheduleCommandName || arguments.front() == compareCommandName)) {
        CommandLineOutcome outcome;
        outcome.scriptCommand = arguments;
        return outcome;
    }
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
            // Checked before the index moves on; with `--print-to` as the sole argument, i + 1 is
            // 1, equal to the size, and reading further would run past the end.
            if (i + 1 == arguments.size()) {
                return refusal("option '--print-to' needs a file name");
            }
            // Takes the next argument whatever it looks like, so `--print-to --help` names a file
            // `--help`. The increment keeps the loop from reading it again as an option.
            file = arguments[++i];
        } else if (argument.starts_with(std::string(printToOption) + "=")) {
            // Skips the option's 10 characters and the equals sign: `--print-to=out.pdf` is cut at
            // 11, leaving `out.pdf`.
            file = argument.substr(printToOption.size() + 1);
        } else {
            return refusal("unknown option '" + argument + "'");
        }
        // Catches both spellings, `--print-to=` and a separate empty argument.
        if (file->empty()) {
            return refusal("option '--print-to' needs a file name");
        }
        // A repeated option replaces the earlier file, so the last one wins.
        options.printTo = std::move(file);
    }
    // Reached with no arguments too: `run` is then set with `printTo` empty.
    CommandLineOutcome outcome;
    outcome.run = std::move(options);
    return outcome;
}

}  // namespace varno
