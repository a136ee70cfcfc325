/*
 * Takes a schedule request from its arguments to an exit status: the options are read, the figures
 * worked out, the schedule stepped once in silence, and only then is anything written. CSV and
 * JSON get their rows and totals through eachEvent, which steps a new Schedule from the same
 * figures on each call. Text goes another way: the request becomes typed answers for a TypedRun,
 * whose printed lines are passed on. The silent pass also finds the ending that the JSON and text
 * writers need, so it has to come before them.
 */
#include "script/ScheduleCommand.h"

#include <functional>

#include "platform/Failures.h"
#include "script/LoanRequest.h"
#include "script/ScriptCommands.h"
#include "script/ScriptOutput.h"
#include "script/TypedRun.h"

namespace varno {

namespace {

// Steps a schedule of the request's loan to its end, handing each event on.
ScheduleEnding eachEvent(const LoanFigures& figures,
                         const std::function<void(const ScheduleEvent&)>& seen) {
    // A new Schedule for each call, built from figures that are not changed, lets the passes run
    // one after another without carrying anything over.
    Schedule schedule(figures.scheduleLoan, figures.firstState);
    for (;;) {
        const ScheduleEvent event = schedule.next();
        // The End event is not handed on; its ending becomes the result, so the callbacks see only
        // what comes before it.
        if (event.kind == ScheduleEventKind::End) {
            return event.ending;
        }
        seen(event);
    }
}

// These texts are the "ending" value of the JSON output, so rewording one changes what scripts
// read. Without a default case, compilers can warn when an enumerator is added and not named here.
const char* endingName(ScheduleEnding ending) {
    switch (ending) {
        case ScheduleEnding::NothingLeftAtTermEnd:
            return "nothing left at the end of the term";
        case ScheduleEnding::TermShown:
            return "end of the term";
        case ScheduleEnding::RowsShownWithBalance:
            return "months shown, balance left";
        case ScheduleEnding::AfterYearTotals:
            return "year totals";
    }
    return "";
}

void writeCsvRows(ScriptOutput& out, const ScheduleRequest& request, const LoanFigures& figures) {
    out << "payment_number,year,month,payment,interest,principal,extra,balance" << csvLineEnd;
    // These two are the same on every row, so they are rendered once. The payment column holds the
    // payment with the additional principal, not the plain one.
    const std::string payment = moneyText(figures.paymentWithExtra);
    const std::string extra = moneyText(request.extra.value);
    // Year totals arrive among the rows and are passed over, so each line of the CSV has the same
    // eight columns.
    eachEvent(figures, [&](const ScheduleEvent& event) {
        if (event.kind != ScheduleEventKind::Row) {
            return;
        }
        const ScheduleRowShown& row = event.row;
        out << countText(row.paymentNumber) << "," << countText(row.paymentYear) << ","
            << countText(row.paymentMonth) << "," << payment << "," << moneyText(row.interestPart)
            << "," << moneyText(row.principalPart) << "," << extra << "," << moneyText(row.balance)
            << csvLineEnd;
    });
}

// Steps the same events as writeCsvRows and keeps the other kind, so the totals are those the
// schedule itself gives and nothing is added up here.
void writeCsvTotals(ScriptOutput& out, const LoanFigures& figures) {
    out << "year,interest,principal" << csvLineEnd;
    eachEvent(figures, [&](const ScheduleEvent& event) {
        if (event.kind == ScheduleEventKind::YearTotals) {
            out << countText(event.totals.paymentYear) << "," << moneyText(event.totals.interest)
                << "," << moneyText(event.totals.principal) << csvLineEnd;
        }
    });
}

// The JSON is put together by hand, so its commas and brackets depend on the order of these
// statements. Numbers are written bare; texts go through jsonString for their quotes and escapes.
void writeJson(ScriptOutput& out, const ScheduleRequest& request, const LoanFigures& figures,
               ScheduleEnding ending) {
    out << "{\n  \"terms\": {";
    out << "\"first_payment\": " << jsonString(request.firstPayment);
    out << ", \"principal\": " << moneyText(request.principal.value);
    // The rate and the years are not rendered in cents, which would lose decimals: a rate of 8.125
    // stays 8.125.
    out << ", \"rate_percent\": " << shortestText(request.ratePercent.value);
    out << ", \"years\": " << shortestText(request.years.value);
    out << ", \"escrow\": " << moneyText(request.escrow.value);
    out << ", \"payoff_balance\": " << moneyText(request.payoffBalance.value);
    out << ", \"extra\": " << moneyText(request.extra.value);
    // Taken from the starting state, because request.months is empty when the option was not
    // given.
    out << ", \"months\": " << countText(figures.firstState.monthsToShow);
    out << ", \"name\": " << jsonString(request.name) << "},\n";
    out << "  \"summary\": {";
    out << "\"payment\": " << moneyText(figures.payment);
    out << ", \"payment_with_extra\": " << moneyText(figures.paymentWithExtra);
    out << ", \"payment_with_escrow\": " << moneyText(figures.paymentWithEscrow);
    out << ", \"total_cost\": " << moneyText(figures.totalCost);
    out << ", \"total_interest\": " << moneyText(figures.totalInterest);
    out << ", \"payoff\": " << moneyText(figures.payoffBalance) << "},\n";
    out << "  \"rows\": [";
    // The first row follows a bare line end and the later ones a comma, so no comma is left over
    // and an array without rows is still valid. The callback captures the separator by reference,
    // so the change lasts from one event to the next.
    const char* separator = "\n";
    eachEvent(figures, [&](const ScheduleEvent& event) {
        if (event.kind != ScheduleEventKind::Row) {
            return;
        }
        const ScheduleRowShown& row = event.row;
        out << separator << "    {\"payment_number\": " << countText(row.paymentNumber)
            << ", \"year\": " << countText(row.paymentYear)
            << ", \"month\": " << countText(row.paymentMonth)
            << ", \"balance\": " << moneyText(row.balance)
            << ", \"interest\": " << moneyText(row.interestPart)
            << ", \"principal\": " << moneyText(row.principalPart) << "}";
        separator = ",\n";
    });
    out << "\n  ],\n  \"year_totals\": [";
    // Set back for the second array, which would otherwise begin with a comma.
    separator = "\n";
    eachEvent(figures, [&](const ScheduleEvent& event) {
        if (event.kind != ScheduleEventKind::YearTotals) {
            return;
        }
        out << separator << "    {\"year\": " << countText(event.totals.paymentYear)
            << ", \"interest\": " << moneyText(event.totals.interest)
            << ", \"principal\": " << moneyText(event.totals.principal) << "}";
        separator = ",\n";
    });
    out << "\n  ],\n  \"ending\": " << jsonString(endingName(ending)) << "\n}\n";
}

// The printed report, as the screens print it into a file.
std::vector<std::string> writeText(ScriptOutput& out, const ScheduleRequest& request,
                                   ScheduleEnding ending, Clock& today) {
    // The callback holds a reference to the output and passes on the lines as the run hands them
    // over, so the report is not gathered here.
    TypedRun run(today, [&out](std::string_view lines) { out << lines; });
    // A schedule that stops with a balance left ends waiting for a key, and the typed answers have
    // to allow for that. Only the earlier pass over the events can tell.
    run.type(typedAnswers(request, ending == ScheduleEnding::RowsShownWithBalance));
    return run.run();
}

}  // namespace

int scheduleCommand(const std::vector<std::string>& arguments, Clock& today, std::FILE* out,
                    std::FILE* err) {
    auto read = readScheduleRequest(arguments);
    if (auto* refusal = std::get_if<Refusal>(&read)) {
        return refuse(*refusal, err);
    }
    // Refers into `read`, which must therefore stay alive and unchanged until the command returns.
    const ScheduleRequest& request = std::get<ScheduleRequest>(read);
    // Answered before any figures are worked out, since a request for help need not describe a
    // loan.
    if (request.help) {
        return showHelp(out);
    }
    // The whole schedule is worked out once before anything is written, so that
    // a failure leaves standard output empty; the writers then step it again
    // and write each event as it comes, so that memory stays the same whatever
    // the term (JSON steps it once for the rows and once for the year totals).
    LoanFigures figures;
    ScheduleEnding ending{};
    try {
        figures = loanFigures(request);
        ending = eachEvent(figures, [](const ScheduleEvent&) {});
    } catch (const ArithmeticFailure& failure) {
        return arithmeticFailure(failure.what(), err);
    }
    ScriptOutput output(out);
    switch (request.format) {
        case OutputFormat::Csv:
            if (request.totals) {
                writeCsvTotals(output, figures);
            } else {
                writeCsvRows(output, request, figures);
            }
            break;
        case OutputFormat::Json:
            writeJson(output, request, figures, ending);
            break;
        case OutputFormat::Text:
            // Any note from the run counts as a failure: the first goes to standard error and the
            // command returns without finishOutput, so text still gathered in the output is not
            // handed on.
            if (const auto notes = writeText(output, request, ending, today); !notes.empty()) {
                std::fputs(("varno: " + notes.front() + "\n").c_str(), err);
                return exitAfterFailureReport;
            }
            break;
    }
    // The last piece, or the whole of a short output, is still held in memory until this call
    // hands it on.
    return finishOutput(output, err);
}

}  // namespace varno
