// Where the printed reports of a session begin and end as print jobs: one job
// for each report, from its summary page to what the end-of-schedule
// selection prints, named after its borrower, ended once the selection's
// answer has had its effect; the heading alone when the run is left at the
// months prompt; a hand-over that fails shows the recovery after the screen
// the user answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Failures.h"
#include "support/ScreenTest.h"
#include "support/ScreenText.h"

namespace varno::testing {
namespace {

// The printed heading's first line: five empty lines open the summary page.
const std::string summaryPageStart = "\r\n\r\n\r\n\r\n\r\n";
const std::string firstHeader =
    "Year         Month         Pmt.#                Bal.       Int.      Prin";

class PrintJobTest : public ScreenTest {
  protected:
    // From the menu: 100000 at 8.5 % for a year from January 1995, confirmed,
    // printed for the borrower, up to the months prompt.
    void typePrintedRunToTheMonthsPrompt(const std::string& borrower) {
        keys.type("2");
        typeRunFromTheTerms(borrower);
    }
    void typeRunFromTheTerms(const std::string& borrower) {
        keys.type("01/01/1995\r100000\r0\r8.5\r1\r");
        typeFromTheConfirmation(borrower);
    }
    // The confirmation, no payoff balance, no additional payment, printed;
    // the name, the heading's closing prompt and the printer prompt.
    void typeFromTheConfirmation(const std::string& borrower) {
        keys.type("+0\r0\r1\r" + borrower + "\r\r\r");
    }
    // The bytes of the printed job `n` (from 0), as far as it was printed.
    std::string job(std::size_t n) const {
        const std::vector<std::size_t>& ends = vp.printer.jobEnds;
        const std::size_t start = n == 0 ? 0 : ends.at(n - 1);
        const std::size_t end = n < ends.size() ? ends[n] : vp.printer.bytes.size();
        return printed().substr(start, end - start);
    }
};

TEST_F(PrintJobTest, PrintedReportIsOneJobEndedOnceTheSelectionIsAnswered) {
    typePrintedRunToTheMonthsPrompt("FIRST");
    keys.type("\r");
    EXPECT_EQ(runFrom(EntryPoint::ColdStart), std::nullopt);
    // The selection waits: the report may still get the page of another answer.
    ASSERT_TRUE(row(24).find("3) QUIT") != std::string::npos) << screenText();
    EXPECT_EQ(vp.printer.jobNames, std::vector<std::string>{"FIRST"});
    EXPECT_TRUE(vp.printer.jobEnds.empty());
    EXPECT_TRUE(job(0).starts_with(summaryPageStart));
    EXPECT_TRUE(job(0).ends_with("\f\r\n"));
}

// The selection's answer, and what the screen it leads to shows (empty for
// the end of the program).
struct SelectionCase {
    const char* answer;
    const char* shows;
};

// The case in a failure message and in the test's name.
void PrintTo(const SelectionCase& c, std::ostream* out) {
    *out << "answer " << c.answer;
}

class PrintJobSelectionTest : public PrintJobTest,
                              public ::testing::WithParamInterface<SelectionCase> {};

// A year's loan printed whole, paid off: each answer ends the report once,
// with nothing printed after it, and leads where it always leads.
TEST_P(PrintJobSelectionTest, ReportEndsOnceWhereverTheAnswerLeads) {
    typePrintedRunToTheMonthsPrompt("FIRST");
    keys.type("\r");
    keys.type(std::string(GetParam().answer) + "\r");
    const std::optional<int> status = runFrom(EntryPoint::ColdStart);
    const std::string shows = GetParam().shows;
    if (shows.empty()) {
        EXPECT_EQ(status, exitNormal);
    } else {
        EXPECT_EQ(status, std::nullopt);
        EXPECT_NE(screenText().find(shows), std::string::npos) << screenText();
    }
    EXPECT_EQ(vp.printer.jobNames, std::vector<std::string>{"FIRST"});
    EXPECT_EQ(vp.printer.jobEnds, std::vector<std::size_t>{vp.printer.bytes.size()});
}

INSTANTIATE_TEST_SUITE_P(Answers, PrintJobSelectionTest,
                         ::testing::Values(SelectionCase{"1", "Is all the above correct"},
                                           SelectionCase{"2", "Enter FIRST PAYMENT Date"},
                                           SelectionCase{"3", ""},
                                           // None of the three, the loan paid off: the end.
                                           SelectionCase{"5", ""}));

// A hand-over that fails shows the recovery's message over the screen the
// user answered, then the loan terms.
TEST_F(PrintJobTest, FailedHandOverShowsTheRecoveryAfterTheAnsweredSelection) {
    typePrintedRunToTheMonthsPrompt("FIRST");
    keys.type("\r3\r");
    vp.printer.failAtEnd(PrinterFailureKind::DeviceUnavailable);
    vp.terminal.keepFrames();
    EXPECT_EQ(runFrom(EntryPoint::ColdStart), std::nullopt);
    // The message stands over the year's rows at row 11, column 20.
    const VirtualTerminal::Frame* message = nullptr;
    for (const VirtualTerminal::Frame& frame : vp.terminal.frames()) {
        if (message == nullptr &&
            fullImageRow(frame.image, 11).substr(19, 34) == "PRINTER ERROR .... RETURN TO START") {
            message = &frame;
        }
    }
    ASSERT_NE(message, nullptr);
    // Under the message the selection still stands, answered (the Enter
    // scrolled it up a row).
    EXPECT_NE(imageRow(message->image, 23).find("3) QUIT  ? 3"), std::string::npos)
        << imageRow(message->image, 23);
    EXPECT_NE(screenText().find("Enter FIRST PAYMENT Date"), std::string::npos) << screenText();
    EXPECT_EQ(session.failureNotes, std::vector<std::string>{"recorded: Device unavailable"});
}

TEST_F(PrintJobTest, ContinuedRunIsAJobOfItsOwn) {
    typePrintedRunToTheMonthsPrompt("FIRST");
    keys.type("\r1\r");
    typeFromTheConfirmation("SECOND");
    keys.type("\r3\r");
    EXPECT_EQ(runFrom(EntryPoint::ColdStart), exitNormal);
    EXPECT_EQ(vp.printer.jobNames, (std::vector<std::string>{"FIRST", "SECOND"}));
    ASSERT_EQ(vp.printer.jobEnds.size(), 2u);
    // Each job is a whole report, from its summary page to its closing form feed.
    for (std::size_t n = 0; n < 2; ++n) {
        EXPECT_TRUE(job(n).starts_with(summaryPageStart)) << n;
        EXPECT_TRUE(job(n).ends_with("\f\r\n")) << n;
        EXPECT_NE(job(n).find("This amortization is for >> " + vp.printer.jobNames[n]),
                  std::string::npos);
    }
    EXPECT_EQ(vp.printer.jobEnds[1], vp.printer.bytes.size());
}

TEST_F(PrintJobTest, HeadingLeftAtTheMonthsPromptIsAJobOfItsOwn) {
    typePrintedRunToTheMonthsPrompt("FIRST");
    keys.type("x\r");
    EXPECT_EQ(runFrom(EntryPoint::ColdStart), std::nullopt);
    // Back at the menu, with the heading handed on.
    EXPECT_TRUE(row(13).find("3) TO QUIT") != std::string::npos) << screenText();
    EXPECT_EQ(vp.printer.jobEnds, std::vector<std::size_t>{vp.printer.bytes.size()});
    EXPECT_TRUE(job(0).ends_with(" ***********\r\n\r\n"));
}

TEST_F(PrintJobTest, AnotherSelectionPutsItsPageIntoTheReportsOwnJob) {
    typePrintedRunToTheMonthsPrompt("FIRST");
    // Six months and the pause; 5 is none of the choices: a form feed and a
    // page header end the report, then a new run, left with the minus at its
    // confirmation.
    keys.type("6\r \r5\r");
    keys.type("01/01/1995\r100000\r0\r8.5\r1\r-");
    EXPECT_EQ(runFrom(EntryPoint::ColdStart), std::nullopt);
    EXPECT_TRUE(row(13).find("3) TO QUIT") != std::string::npos) << screenText();
    EXPECT_EQ(vp.printer.jobEnds, std::vector<std::size_t>{vp.printer.bytes.size()});
    EXPECT_TRUE(job(0).starts_with(summaryPageStart));
    EXPECT_TRUE(
        job(0).ends_with("\f\r\n" + std::string(14, ' ') + "\r\n" + firstHeader + "\r\n\r\n"));
}

TEST_F(PrintJobTest, RunShownOnlyOnTheScreenMakesNoJob) {
    keys.type("2");
    keys.type("01/01/1995\r100000\r0\r8.5\r1\r+0\r0\r2\r\r");
    EXPECT_EQ(runFrom(EntryPoint::ColdStart), std::nullopt);
    ASSERT_TRUE(row(24).find("3) QUIT") != std::string::npos) << screenText();
    EXPECT_EQ(vp.printer.opens, 0);
    EXPECT_TRUE(vp.printer.jobEnds.empty());
}

TEST_F(PrintJobTest, FailedJobIsDroppedAndTheNextRunPrintsANewOne) {
    // The printer fails in the credit line of the summary page, after the name;
    // the recovery brings the loan terms, and the next run prints its report.
    keys.type("201/01/1995\r100000\r0\r8.5\r1\r+0\r0\r1\rFIRST\r");
    vp.printer.failAtCharacter(PrinterFailureKind::DeviceTimeout, 40);
    typeRunFromTheTerms("SECOND");
    keys.type("\r3\r");
    EXPECT_EQ(runFrom(EntryPoint::ColdStart), exitNormal);
    EXPECT_EQ(vp.printer.closes, 1);
    EXPECT_EQ(vp.printer.jobNames, (std::vector<std::string>{"FIRST", "SECOND"}));
    // Only the whole report is handed on.
    ASSERT_EQ(vp.printer.jobEnds, std::vector<std::size_t>{vp.printer.bytes.size()});
    EXPECT_TRUE(printed().substr(39).starts_with(summaryPageStart));
}

}  // namespace
}  // namespace varno::testing
