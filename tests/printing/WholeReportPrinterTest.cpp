// The life of a report handed over whole: its destination asked at its
// start, nothing delivered before its end, the whole text (as the spooler
// gets it) and a title from the clock at its end, the crash notice while it
// is under way, and every way it ends leaving no report behind.
#include "printing/WholeReportPrinter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Failures.h"
#include "platform/Keyboard.h"
#include "support/VirtualPlatform.h"

namespace varno {
namespace {

// A destination that records what it was asked and fails or breaks when told.
class RecordingDestination : public ReportDestination {
  public:
    PrinterOutcome prepare(PrintingNotes& notes) override {
        ++prepares;
        if (!prepareNote.empty()) {
            notes.push_back(prepareNote);
        }
        return prepareProblem;
    }
    PrinterOutcome deliver(const WholeReport& report, PrintingNotes&) override {
        if (breakInDelivery) {
            throw BreakTyped{};
        }
        titles.emplace_back(report.title);
        texts.emplace_back(report.text);
        return deliverProblem;
    }
    void drop() override { ++drops; }
    void release() override { ++releases; }

    PrinterOutcome prepareProblem;
    PrinterOutcome deliverProblem;
    std::string prepareNote;
    bool breakInDelivery = false;
    int prepares = 0;
    int drops = 0;
    int releases = 0;
    std::vector<std::string> titles;
    std::vector<std::string> texts;
};

class WholeReportPrinterTest : public ::testing::Test {
  protected:
    WholeReportPrinterTest() { clock.set(2026, 3, 14, 9, 15, 24, 0); }

    void send(const std::string& text) {
        for (char c : text) {
            ASSERT_EQ(printer.send(static_cast<std::uint8_t>(c)), std::nullopt);
        }
    }

    testing::TestClock clock;
    RecordingDestination destination;
    std::vector<std::string> notices;
    WholeReportPrinter printer{destination, clock, [this](const char* line) {
                                   notices.push_back(line != nullptr ? line : "(none)");
                               }};
};

TEST_F(WholeReportPrinterTest, ReportIsDeliveredWholeAtItsEndWithItsTitle) {
    ASSERT_EQ(printer.open("A. BORROWER"), std::nullopt);
    EXPECT_EQ(destination.prepares, 1);
    EXPECT_EQ(printer.state(), WholeReportPrinter::State::Collecting);
    // "£" is 0x9C in code page 437; the line ends after the last form feed go.
    send("one \x9c\r\n\f\r\n");
    EXPECT_TRUE(destination.texts.empty());
    ASSERT_EQ(printer.endJob(), std::nullopt);
    EXPECT_EQ(destination.texts, std::vector<std::string>{"one \xc2\xa3\r\n\f"});
    EXPECT_EQ(destination.titles,
              std::vector<std::string>{"VARNO report 2026-03-14 09:15:24 A. BORROWER"});
    EXPECT_EQ(printer.state(), WholeReportPrinter::State::Idle);
    EXPECT_EQ(notices, (std::vector<std::string>{"varno: the unfinished report was not printed\n",
                                                 "(none)"}));
    // The next report starts afresh, at a later time.
    clock.advance(std::chrono::seconds(2));
    ASSERT_EQ(printer.open(""), std::nullopt);
    send("two\r\n");
    ASSERT_EQ(printer.endJob(), std::nullopt);
    EXPECT_EQ(destination.texts.back(), "two\r\n");
    EXPECT_EQ(destination.titles.back(), "VARNO report 2026-03-14 09:15:26");
    EXPECT_TRUE(printer.finish(false).empty());
    EXPECT_EQ(destination.releases, 1);
}

TEST_F(WholeReportPrinterTest, LongReportIsDeliveredExactly) {
    // Far beyond the memory file's buffer, with every code page 437 code.
    std::string printed;
    std::string spooled;
    for (int line = 0; line < 4000; ++line) {
        for (int code = 32; code < 256; ++code) {
            printed.push_back(static_cast<char>(code));
            spooled += spoolerBytes(static_cast<std::uint8_t>(code));
        }
        printed += "\r\n";
        spooled += "\r\n";
    }
    ASSERT_EQ(printer.open(""), std::nullopt);
    send(printed);
    ASSERT_EQ(printer.endJob(), std::nullopt);
    ASSERT_EQ(destination.texts.size(), 1u);
    EXPECT_EQ(destination.texts[0].size(), spooled.size());
    EXPECT_TRUE(destination.texts[0] == spooled);
}

TEST_F(WholeReportPrinterTest, DestinationThatRefusesAtTheStartStartsNoReport) {
    destination.prepareProblem = PrinterProblem{PrinterFailureKind::DeviceUnavailable, "no queue"};
    const PrinterOutcome problem = printer.open("");
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->reason, "no queue");
    EXPECT_EQ(printer.state(), WholeReportPrinter::State::Idle);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(printer.send('x')->kind, PrinterFailureKind::DeviceUnavailable);
    // A destination there again takes the next report.
    destination.prepareProblem.reset();
    ASSERT_EQ(printer.open(""), std::nullopt);
    EXPECT_EQ(destination.prepares, 2);
}

TEST_F(WholeReportPrinterTest, EveryWayAReportEndsLeavesNoneUnderWay) {
    // A failed delivery, a break in it, a drop: each leaves no report, no
    // crash notice, and the next report holds nothing of the one before.
    destination.deliverProblem = PrinterProblem{PrinterFailureKind::DeviceIoError, "refused"};
    ASSERT_EQ(printer.open(""), std::nullopt);
    send("first\r\n");
    EXPECT_EQ(printer.endJob()->reason, "refused");
    EXPECT_EQ(printer.state(), WholeReportPrinter::State::Idle);

    destination.deliverProblem.reset();
    destination.breakInDelivery = true;
    ASSERT_EQ(printer.open(""), std::nullopt);
    send("second\r\n");
    EXPECT_THROW(printer.endJob(), BreakTyped);
    EXPECT_EQ(printer.state(), WholeReportPrinter::State::Idle);

    destination.breakInDelivery = false;
    ASSERT_EQ(printer.open(""), std::nullopt);
    send("third\r\n");
    printer.close();
    EXPECT_EQ(destination.drops, 1);
    EXPECT_EQ(printer.state(), WholeReportPrinter::State::Idle);

    ASSERT_EQ(printer.open(""), std::nullopt);
    send("fourth\r\n");
    ASSERT_EQ(printer.endJob(), std::nullopt);
    EXPECT_EQ(destination.texts, (std::vector<std::string>{"first\r\n", "fourth\r\n"}));
    EXPECT_EQ(notices.back(), "(none)");
    EXPECT_EQ(printer.finish(false),
              std::vector<std::string>{"a report cut off by a failure was not printed"});
}

TEST_F(WholeReportPrinterTest, AtTheProgramsEndAReportUnderWayIsDeliveredOrDropped) {
    struct Case {
        const char* name;
        bool unfinished;
        PrinterOutcome deliverProblem;
        std::vector<std::string> texts;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"complete", false, std::nullopt, {"kept\r\n"}, {"the queue is stopped"}},
        {"complete, refused",
         false,
         PrinterProblem{PrinterFailureKind::DeviceIoError, "refused"},
         {"kept\r\n"},
         {"the queue is stopped", "refused"}},
        {"cut off",
         true,
         std::nullopt,
         {},
         {"the queue is stopped", "the unfinished report was not printed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDestination file;
        file.prepareNote = "the queue is stopped";
        file.deliverProblem = c.deliverProblem;
        WholeReportPrinter ending(file, clock);
        ASSERT_EQ(ending.open(""), std::nullopt);
        for (char ch : std::string("kept\r\n")) {
            ASSERT_EQ(ending.send(static_cast<std::uint8_t>(ch)), std::nullopt);
        }
        EXPECT_EQ(ending.finish(c.unfinished), c.notes);
        EXPECT_EQ(file.texts, c.texts);
        EXPECT_EQ(file.drops, c.unfinished ? 1 : 0);
        EXPECT_EQ(file.releases, 1);
        EXPECT_EQ(ending.state(), WholeReportPrinter::State::Idle);
    }
}

}  // namespace
}  // namespace varno
