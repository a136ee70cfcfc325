/*
 * Runs the early payoff comparison from command-line options by typing the answers into the
 * program's own comparison screen, so the payments come from that screen and not from a second
 * calculation here. The arguments become either a checked CompareRequest or a Refusal, and nothing
 * is typed until the request is complete. The finished run then supplies the output: text is
 * copied from the screen rows, while CSV and JSON take the money values from the session's
 * comparison worksheet.
 */
#include "script/CompareCommand.h"

#include "platform/CodePage437.h"
#include "platform/Failures.h"
#include "platform/Utf8.h"
#include "script/LoanRequest.h"
#include "script/OptionValues.h"
#include "script/ScriptCommands.h"
#include "script/TypedRun.h"

namespace varno {

namespace {

// The rows of the result screen, from the star line above the payments to the
// one below the increase.
constexpr int firstResultRow = 10;
// Both limits follow topStarsRow and bottomStarsRow of the comparison screen and must move with
// them. The range is inclusive, so six rows are copied; the key prompt on row 20 stays out.
constexpr int lastResultRow = 15;

struct CompareRequest {
    GivenAmount amount;
    GivenAmount ratePercent;
    GivenAmount years;
    GivenAmount targetYears;
    OutputFormat format = OutputFormat::Text;
    // Only the help is asked for.
    bool help = false;
};

std::variant<CompareRequest, Refusal> readCompareRequest(
    const std::vector<std::string>& arguments) {
    static const OptionNames names{{"amount", "rate", "years", "target-years", "format"}, {}};
    auto options = readOptions(arguments, names);
    if (auto* refusal = std::get_if<Refusal>(&options)) {
        return *refusal;
    }
    const GivenOptions& given = std::get<GivenOptions>(options);
    CompareRequest request;
    // Help is answered before the required options are looked for, so it works with no amounts
    // given.
    if (given.flags.contains("help")) {
        request.help = true;
        return request;
    }
    // The table's order decides which problem is reported first: with the amount missing and the
    // rate malformed, only the missing amount is named.
    const std::pair<const char*, GivenAmount*> amounts[] = {
        {"amount", &request.amount},
        {"rate", &request.ratePercent},
        {"years", &request.years},
        {"target-years", &request.targetYears},
    };
    for (const auto& [name, into] : amounts) {
        const std::string* text = given.value(name);
        if (text == nullptr) {
            return Refusal{std::string("option '--") + name + "' is required"};
        }
        // Zero has to be kept out here: the comparison screen answers it by leaving for the menu,
        // where the remaining answers would be read as something else.
        auto read = amountValue(name, *text, AmountRule::Positive);
        if (auto* refusal = std::get_if<Refusal>(&read)) {
            return *refusal;
        }
        *into = GivenAmount{*text, std::get<double>(read)};
    }
    if (const std::string* format = given.value("format")) {
        auto read = formatValue("format", *format);
        if (auto* refusal = std::get_if<Refusal>(&read)) {
            return *refusal;
        }
        request.format = std::get<OutputFormat>(read);
    }
    return request;
}

// A row of the screen in UTF-8, its trailing blanks dropped.
std::string screenRow(const Console& console, int row) {
    std::string codes = console.screen().rowText(row);
    // On a row of blanks the search gives npos, and adding 1 wraps it to 0, so the whole row is
    // erased and prints as an empty line.
    codes.erase(codes.find_last_not_of(' ') + 1);
    std::string text;
    for (const char code : codes) {
        // The cast keeps codes above 127 from turning negative where char is signed.
        appendUtf8(text, cp437ToUnicode(static_cast<std::uint8_t>(code)));
    }
    return text;
}

void writeResult(ScriptOutput& out, const CompareRequest& request, const TypedRun& run) {
    const ComparisonWorksheet& result = run.session().comparison;
    switch (request.format) {
        case OutputFormat::Text:
            for (int row = firstResultRow; row <= lastResultRow; ++row) {
                out << screenRow(run.console(), row) << "\n";
            }
            break;
        case OutputFormat::Csv:
            out << "amount,rate_percent,years,target_years,payment_for_term,payment_for_target,"
                   "add_to_payment"
                << csvLineEnd;
            // Rate and years come from the request; the worksheet holds the two terms only as
            // months. The values must keep the order of the header's seven columns.
            out << moneyText(result.loanAmount) << "," << shortestText(request.ratePercent.value)
                << "," << shortestText(request.years.value) << ","
                << shortestText(request.targetYears.value) << ","
                << moneyText(result.paymentForTerm) << "," << moneyText(result.paymentForTarget)
                << "," << moneyText(result.paymentIncrease) << csvLineEnd;
            break;
        case OutputFormat::Json:
            out << "{\"amount\": " << moneyText(result.loanAmount)
                << ", \"rate_percent\": " << shortestText(request.ratePercent.value)
                << ", \"years\": " << shortestText(request.years.value)
                << ", \"target_years\": " << shortestText(request.targetYears.value)
                << ", \"payment_for_term\": " << moneyText(result.paymentForTerm)
                << ", \"payment_for_target\": " << moneyText(result.paymentForTarget)
                << ", \"add_to_payment\": " << moneyText(result.paymentIncrease) << "}\n";
            break;
    }
}

}  // namespace

int compareCommand(const std::vector<std::string>& arguments, Clock& today, std::FILE* out,
                   std::FILE* err) {
    auto read = readCompareRequest(arguments);
    if (auto* refusal = std::get_if<Refusal>(&read)) {
        return refuse(*refusal, err);
    }
    const CompareRequest& request = std::get<CompareRequest>(read);
    if (request.help) {
        return showHelp(out);
    }
    // The comparison's own screen, from the menu key to its result, which
    // stands waiting for a key when the answers run out.
    TypedRun run(today, [](std::string_view) {});
    // The screen asks for the amount only when the menu key is "1". With another key it would skip
    // that question and take the amount typed next as the rate.
    run.type("1");
    // The order is that of the screen's prompts, each answer ended by Enter. For 100000, 8, 30 and
    // 15 the keys after the menu key are 100000, Enter, 8, Enter, 30, Enter, 15, Enter.
    for (const GivenAmount* answer :
         {&request.amount, &request.ratePercent, &request.years, &request.targetYears}) {
        run.type(answer->text + "\r");
    }
    // A note from the run ends the command before any result is written; only the first note is
    // reported.
    if (const auto notes = run.run(); !notes.empty()) {
        std::fputs(("varno: " + notes.front() + "\n").c_str(), err);
        return exitAfterFailureReport;
    }
    ScriptOutput output(out);
    writeResult(output, request, run);
    return finishOutput(output, err);
}

}  // namespace varno
