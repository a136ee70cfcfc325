#include "loan/Schedule.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Failures.h"

namespace varno::testing {
namespace {

// 100000 at 8.5 % for 30 years: 768.91 a month.
ScheduleLoan thirtyYearLoan(bool printed) {
    return ScheduleLoan{.principal = 100000,
                        .payoffBalance = printed ? 100000.0 : 0.0,
                        .annualRatePercent = 8.5,
                        .termMonths = 360,
                        .monthlyPayment = 768.91,
                        .printed = printed};
}

ScheduleState startingIn(double month, double monthsToShow) {
    return ScheduleState{.monthsToShow = monthsToShow, .paymentMonth = month, .paymentYear = 1995};
}

// The events in a line: R a row, P a page break, T a year's totals followed by
// what they decided (c cleared, h header, b handed back, p on paper), and the ending.
std::string eventLine(Schedule& schedule) {
    std::string line;
    while (!schedule.ended()) {
        const ScheduleEvent event = schedule.next();
        switch (event.kind) {
            case ScheduleEventKind::Row:
                line += "R";
                break;
            case ScheduleEventKind::PageBreak:
                line += "P";
                break;
            case ScheduleEventKind::YearTotals:
                line += "T";
                line += event.totals.screenCleared ? "c" : "";
                line += event.totals.headerRepeated ? "h" : "";
                line += event.totals.rowHandedBack ? "b" : "";
                line += event.totals.onPaper ? "p" : "";
                line += " ";
                break;
            case ScheduleEventKind::End:
                switch (event.ending) {
                    case ScheduleEnding::NothingLeftAtTermEnd:
                        line += "|nothing left";
                        break;
                    case ScheduleEnding::TermShown:
                        line += "|term";
                        break;
                    case ScheduleEnding::RowsShownWithBalance:
                        line += "|pause";
                        break;
                    case ScheduleEnding::AfterYearTotals:
                        line += "|totals";
                        break;
                }
                break;
        }
    }
    return line;
}

std::string rows(int count) {
    return std::string(static_cast<std::size_t>(count), 'R');
}

// How a schedule ends, and what the year totals decide on the way, for the
// months asked for from a March start.
TEST(Schedule, EndingsOfAMarchStart) {
    const struct {
        double monthsToShow;
        std::string events;
    } cases[] = {
        // Twelve months stop at the first December, totals on paper too.
        {12, rows(10) + "Tp |totals"},
        // Ten rows end in December: the year is cleared, the row handed back,
        // then the end pause.
        {10, rows(10) + "Tchbp |pause"},
        // Eleven: the January row after the cleared December, then the pause.
        {11, rows(10) + "Tchbp R|pause"},
        // Fewer than a year: the pause, no totals.
        {5, rows(5) + "|pause"},
        // A fraction runs the whole rows below it and closes the year, on the
        // screen alone, and clears it since a balance is left.
        {2.5, rows(2) + "Tch |totals"},
        // Nothing asked for below 1: straight to the closing totals.
        {-3, "Tch |totals"},
    };
    for (const auto& c : cases) {
        Schedule schedule(thirtyYearLoan(true), startingIn(3, c.monthsToShow));
        EXPECT_EQ(eventLine(schedule), c.events) << c.monthsToShow;
    }
}

// A printed schedule breaks its page after every 38th row, the year totals not
// counted; one on the screen only counts its rows but never breaks.
TEST(Schedule, PageBreaksOnlyWhenPrinted) {
    for (const bool printed : {true, false}) {
        Schedule schedule(thirtyYearLoan(printed), startingIn(1, 360));
        int rowsSeen = 0, breaks = 0, totals = 0;
        while (!schedule.ended()) {
            const ScheduleEvent event = schedule.next();
            if (event.kind == ScheduleEventKind::Row) {
                ++rowsSeen;
            } else if (event.kind == ScheduleEventKind::PageBreak) {
                ++breaks;
                EXPECT_EQ(rowsSeen % 38, 0) << rowsSeen;
                EXPECT_EQ(schedule.state().pageLines, 0);
            } else if (event.kind == ScheduleEventKind::YearTotals) {
                ++totals;
            }
        }
        EXPECT_EQ(rowsSeen, 360);
        EXPECT_EQ(totals, 30);
        EXPECT_EQ(breaks, printed ? 9 : 0);
        EXPECT_EQ(schedule.state().pageLines, printed ? 360 - 9 * 38 : 360);
    }
}

// The last row of the term shows the balance left before it as its principal
// and keeps the 5.91 the rounded payment leaves; its December totals hand the
// row back (360 was raised to 361), and the term ends the schedule.
TEST(Schedule, TheLastPaymentOfTheTerm) {
    Schedule schedule(thirtyYearLoan(true), startingIn(1, 360));
    ScheduleRowShown last{};
    std::string afterLastRow;
    while (!schedule.ended()) {
        const ScheduleEvent event = schedule.next();
        if (event.kind == ScheduleEventKind::Row) {
            last = event.row;
            afterLastRow.clear();
        } else {
            afterLastRow += event.kind == ScheduleEventKind::YearTotals ? "T" : "";
            afterLastRow +=
                event.kind == ScheduleEventKind::End && event.ending == ScheduleEnding::TermShown
                    ? "|term"
                    : "";
        }
    }
    EXPECT_EQ(last.paymentNumber, 360);
    EXPECT_EQ(last.paymentYear, 2024);
    // Left unrounded: not the double nearest 5.91.
    EXPECT_NEAR(last.balance, 5.91, 1e-9);
    EXPECT_NE(last.balance, 5.91);
    EXPECT_EQ(last.principalPart, 769.37);
    EXPECT_EQ(afterLastRow, "T|term");
    EXPECT_EQ(schedule.state().monthsToShow, 361);
}

// An accelerated loan paid off at row k: with rows left to show, row k + 1 is
// not shown and the closing totals follow; with exactly k + 1 rows asked for,
// row k + 1 is shown with everything 0.
TEST(Schedule, PayoffBeforeTheRowsRunOut) {
    const ScheduleLoan loan{.principal = 10000,
                            .payoffBalance = 3000,
                            .annualRatePercent = 5,
                            .termMonths = 360,
                            .monthlyPayment = 553.68,
                            .printed = true};
    Schedule all(loan, startingIn(2, 360));
    EXPECT_EQ(eventLine(all), rows(6) + "Tp |totals");

    Schedule oneMore(loan, startingIn(2, 7));
    ScheduleRowShown last{};
    std::string events;
    while (!oneMore.ended()) {
        const ScheduleEvent event = oneMore.next();
        if (event.kind == ScheduleEventKind::Row) {
            last = event.row;
        }
        events += event.kind == ScheduleEventKind::Row ? "R" : "";
    }
    EXPECT_EQ(events, rows(7));
    EXPECT_EQ(last.balance + last.interestPart + last.principalPart, 0);
}

// What one schedule leaves decides the next: a schedule that paid the loan off
// and left the stop flag ends a new one at its first row, without a row; the
// last month of the term with nothing left ends without a row either.
TEST(Schedule, WhatTheScheduleBeforeLeft) {
    ScheduleState stopped = startingIn(5, 24);
    stopped.stopFlag = 1;
    stopped.principalPart = 700;
    Schedule afterPayoff(thirtyYearLoan(false), stopped);
    EXPECT_EQ(eventLine(afterPayoff), "T |totals");

    const ScheduleLoan nothingOwed{.principal = 0.001, .termMonths = 1, .monthlyPayment = 1};
    Schedule empty(nothingOwed, startingIn(1, 12));
    EXPECT_EQ(empty.state().balance, 0);
    EXPECT_EQ(eventLine(empty), "|nothing left");
    EXPECT_THROW(empty.next(), InternalError);
}

}  // namespace
}  // namespace varno::testing
