// The description as a value: absent capabilities read as absent, and the
// padding of its strings follows the description's rules.
#include "terminal/TerminalDescription.h"

#include <gtest/gtest.h>

#include <string>

namespace varno {
namespace {

// A new description starts with nothing set, and each kind of capability has its own mark for
// that: a null pointer for a raw string, false for a flag, -1 for a number. The sendable form
// gives an empty string instead of null, so its result can be compared or written without a null
// check.
TEST(TerminalDescriptionTest, WhatTheDescriptionLacksIsAbsent) {
    TerminalDescription description;
    EXPECT_EQ(description.string(TermString::CursorAddress), nullptr);
    EXPECT_EQ(description.sendable(TermString::Bell), "");
    EXPECT_FALSE(description.flag(TermFlag::AutoMargins));
    EXPECT_EQ(description.number(TermNumber::Colours), -1);
    description.set(TermString::Bell, "\a");
    description.set(TermNumber::Colours, 8);
    EXPECT_STREQ(description.string(TermString::Bell), "\a");
    EXPECT_EQ(description.number(TermNumber::Colours), 8);
}

// The expected text is a std::string because padding may be NUL characters: a plain C string would
// end at the first of them and the count would go unchecked.
struct PaddingCase {
    const char* name;
    Padding padding;
    const char* value;
    std::string expected;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// PaddingCase. It names a failing case in the output.
void PrintTo(const PaddingCase& c, std::ostream* out) {
    *out << c.name;
}

class Paddings : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(Paddings, AreSentAsTheRulesAsk) {
    const PaddingCase& c = GetParam();
    EXPECT_EQ(c.padding.apply(c.value), c.expected);
}

// 9600 bits a second: 5 ms are 5 characters of 9 bits; 19200: 10.
constexpr Padding at9600{false, -1, 9600, '\0', false};
// Differs from at9600 in the first flag alone, so a changed result comes from flow control. A
// delay marked with a slash is still sent.
constexpr Padding withFlowControl{true, -1, 9600, '\0', false};
// The second value is the lowest speed that needs padding, and -1 sets no such limit. Here the
// line's 9600 is under the limit of 19200.
constexpr Padding belowPaddingSpeed{false, 19200, 9600, '\0', false};
constexpr Padding atPaddingSpeed{false, 9600, 19200, '\0', false};
constexpr Padding ownPadCharacter{false, -1, 9600, '*', false};
// The last flag turns padding off altogether, though speed and delay would otherwise give 5
// characters.
constexpr Padding noPadCharacter{false, -1, 9600, '\0', true};
// With a speed of 0 no number of characters can be worked out from a delay, so none are sent.
constexpr Padding unknownSpeed{false, -1, 0, '\0', false};

// The count is milliseconds times speed over 9000, rounded down: 10 ms at 9600 is 10.67, so 10,
// while 10.5 ms would have given 11. The star adds nothing here, as no line count is passed. Text
// that is not a complete, numeric delay passes through unchanged. The lambda turns each name into
// part of the test's name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, Paddings,
    ::testing::Values(
        PaddingCase{"Delay", at9600, "\x1b[K$<5>", std::string("\x1b[K") + std::string(5, '\0')},
        PaddingCase{"FlowControlNeedsNone", withFlowControl, "\x1b[K$<5>", "\x1b[K"},
        PaddingCase{"MandatoryEvenWithFlowControl", withFlowControl, "a$<5/>b",
                    "a" + std::string(5, '\0') + "b"},
        PaddingCase{"BelowThePaddingSpeedNone", belowPaddingSpeed, "a$<5>", "a"},
        PaddingCase{"AtOrAboveThePaddingSpeed", atPaddingSpeed, "a$<5>",
                    "a" + std::string(10, '\0')},
        // Whole milliseconds, as the tenths are dropped.
        PaddingCase{"TenthsAndPerLine", at9600, "a$<10.5*>", "a" + std::string(10, '\0')},
        PaddingCase{"ThePadCharacter", ownPadCharacter, "$<5>a", "*****a"},
        PaddingCase{"NoPadCharacterNoPadding", noPadCharacter, "a$<5>", "a"},
        PaddingCase{"UnknownSpeedNoPadding", unknownSpeed, "a$<5>", "a"},
        PaddingCase{"NotADelayStays", at9600, "a$<x>b$5", "a$<x>b$5"},
        PaddingCase{"UnclosedStays", at9600, "a$<5", "a$<5"}),
    [](const auto& info) { return std::string(info.param.name); });

// The vt100's description asks for flow control: none of its delays are sent.
TEST(TerminalDescriptionTest, ADescriptionWithFlowControlSendsNoPadding) {
    // The flag is consulted at each call, so clearing it changes what the same text gives. At
    // 38400 a delay of 5 ms is 21.33 characters, sent as 21.
    TerminalDescription description;
    description.set(TermString::CursorAddress, "\x1b[%i%p1%d;%p2%dH$<5>");
    description.set(TermFlag::FlowControl, true);
    description.setBaudRate(38400);
    EXPECT_EQ(description.sendable("\x1b[1;1H$<5>"), "\x1b[1;1H");
    description.set(TermFlag::FlowControl, false);
    EXPECT_EQ(description.sendable("\x1b[1;1H$<5>"), "\x1b[1;1H" + std::string(21, '\0'));
}

}  // namespace
}  // namespace varno
