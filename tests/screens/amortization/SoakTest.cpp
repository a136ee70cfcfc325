// One program session of 1,000 complete amortization runs on the virtual
// platform: a run from the menu stopped after its first year, continued to its
// end with selection 1, a run of new values with selection 2, and an early
// payoff comparison between them, over and over. The resident memory at the
// end stays within 1 MB of what it was after the first 10 runs. The sanitizer
// build runs fewer of them, for its leak check, and takes no memory figure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/Failures.h"
#include "support/ScreenTest.h"

namespace varno::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitizerBuild = true;
#else
constexpr bool sanitizerBuild = false;
#endif
#else
constexpr bool sanitizerBuild = false;
#endif

constexpr int soakRuns = sanitizerBuild ? 250 : 1000;
// The memory figure the end is compared with is taken after this many runs.
constexpr int settlingRuns = 10;
constexpr long allowedGrowthBytes = 1L << 20;

// The resident size of this process.
long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

struct SoakLoan {
    const char* principal;
    const char* rate;
    const char* years;
};
constexpr SoakLoan soakLoans[] = {{"100000", "8.5", "30"},
                                  {"25000", "6.25", "15"},
                                  {"250000", "12", "10"},
                                  {"5000", "3.5", "5"},
                                  {"60000", "9.75", "20"}};
constexpr std::size_t soakLoanCount = sizeof soakLoans / sizeof soakLoans[0];

// The answers of the loan terms screen: first payment date, principal,
// insurance and taxes, rate and term.
std::string termsKeys(const SoakLoan& loan) {
    return std::string("01/01/1995\r") + loan.principal + "\r0\r" + loan.rate + "\r" + loan.years +
           "\r";
}

// One step of the session's script, from where the step before it left the
// program waiting to where this one leaves it.
enum class Step {
    FirstRun,      // menu "2", a run stopped after its first year, at the end selection
    ContinuedRun,  // selection 1: the same loan from its ending balance to its end
    NewValuesRun,  // selection 2: another loan, all months, at the end selection
    Comparison,    // selection 2, "X" at the date, menu "1": waits under the results
};
constexpr Step roundOfSteps[] = {Step::FirstRun, Step::ContinuedRun, Step::NewValuesRun,
                                 Step::Comparison};

class Soak : public ScreenTest {
  protected:
    // The keys of a step of round `round`; every other round prints its first run.
    static std::string stepKeys(Step step, int round) {
        const SoakLoan& loan = soakLoans[static_cast<std::size_t>(round) % soakLoanCount];
        const SoakLoan& next = soakLoans[static_cast<std::size_t>(round + 1) % soakLoanCount];
        switch (step) {
            case Step::FirstRun: {
                // Any key leaves the comparison's results for the menu.
                std::string keys = round == 0 ? "" : "x";
                keys += "2" + termsKeys(loan) + "+0\r0\r";
                keys += round % 2 == 0 ? "1\rSOAK BORROWER\r\r\r" : "2\r";
                return keys + "12\r";  // the one-year stop
            }
            case Step::ContinuedRun:
                return "1\r+0\r2\r\r";  // no payoff question on a continued run
            case Step::NewValuesRun:
                return "2\r" + termsKeys(next) + "+0\r0\r2\r\r";
            case Step::Comparison:
                return "2\rX\r1" + std::string(next.principal) + "\r" + loan.rate + "\r" +
                       next.years + "\r3\r";
        }
        return {};
    }

    // Whether the screen shows where the step leaves the program waiting.
    bool waitsAfter(Step step) const {
        const std::string shown = screenText();
        if (step == Step::Comparison) {
            return shown.find("<< PRESS ANY KEY TO CONTINUE >>") != std::string::npos;
        }
        return shown.find("1) CONTINUE") != std::string::npos;
    }

    // Types the next step's keys each time the program has used up the last
    // step's and waits where that step should have left it; empties the
    // printer's and the speaker's recordings, so that only the program's own
    // memory can grow.
    void feedSteps() {
        vp.terminal.onPresent = [this](const ScreenImage&) {
            if (!keys.exhausted() || finished) {
                return;
            }
            if (started) {
                const Step done = roundOfSteps[step % 4];
                if (!waitsAfter(done)) {
                    return;  // a pause or a wait the script does not expect: the run stops
                }
                if (done != Step::Comparison) {
                    ++runsDone;
                    if (done == Step::FirstRun && (step / 4) % 2 == 0) {
                        printedRunsSeen += vp.printer.bytes.empty() ? 0 : 1;
                    }
                }
                if (runsDone == settlingRuns && !settledBytes) {
                    settledBytes = residentBytes();
                }
                ++step;
            } else if (screenText().find("3) TO QUIT") == std::string::npos) {
                return;
            }
            started = true;
            vp.printer.bytes.clear();
            vp.speaker.bells.clear();
            vp.speaker.tones.clear();
            if (runsDone == soakRuns) {
                keys.type("3\r");  // quit at the end selection
                finished = true;
                return;
            }
            keys.type(stepKeys(roundOfSteps[step % 4], step / 4));
        };
    }

    int step = 0;
    int runsDone = 0;
    int printedRunsSeen = 0;
    bool started = false;
    bool finished = false;
    std::optional<long> settledBytes;
};

TEST_F(Soak, ThousandRunsInOneSessionKeepTheMemoryFlat) {
    feedSteps();
    EXPECT_EQ(runFrom(EntryPoint::ColdStart), exitNormal)
        << "stopped after " << runsDone << " runs, at step " << step << ":\n"
        << screenText();
    const long endBytes = residentBytes();

    EXPECT_EQ(runsDone, soakRuns);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(keys.exhausted());
    // Every other round printed its first run.
    EXPECT_EQ(printedRunsSeen, (soakRuns / 3 + 1) / 2);
    ASSERT_TRUE(settledBytes.has_value());
    RecordProperty("ResidentAfterSettlingRuns", std::to_string(*settledBytes));
    RecordProperty("ResidentAtEnd", std::to_string(endBytes));
    if (!sanitizerBuild) {
        EXPECT_LE(std::labs(endBytes - *settledBytes), allowedGrowthBytes)
            << "resident " << *settledBytes << " bytes after " << settlingRuns << " runs, "
            << endBytes << " after " << runsDone;
    }
}

}  // namespace
}  // namespace varno::testing
