// Printing through the system's own CUPS: a raw queue, whose job must
// hold exactly the golden report's first years, and a cups-pdf queue, whose
// PDF must have exactly the report's pages, with no empty one at the end; and
// the program killed at random moments of a printed run, after which the raw
// queue has the whole report or nothing, never a part. The queues come from
// scripts/setup-test-printers.sh (CI runs it); where they are missing the
// tests skip, except in CI, where they fail. Each test's jobs carry a user
// name of its own (CUPS_USER), so that others printing meanwhile do not count.
#include <pwd.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "e2e/Command.h"
#include "e2e/PrintedRun.h"

namespace varno::e2e {
namespace {

using std::chrono::milliseconds;

const std::string rawQueue = "varno-raw";
const std::string pdfQueue = "varno-pdf";
const std::filesystem::path spoolDirectory = "/var/spool/cups";
const std::filesystem::path cupsPdfSettings = "/etc/cups/cups-pdf.conf";
const std::string setUpHint =
    "as root, run scripts/setup-test-printers.sh: it installs cups, cups-client, "
    "printer-driver-cups-pdf and poppler-utils, starts cupsd and adds the queues varno-raw and "
    "varno-pdf";
// cups-pdf turns a job into a PDF after the program has handed it over.
constexpr milliseconds pdfLimit{60000};

// A user name for the jobs of this test alone.
std::string uniqueUser(const std::string& what) {
    static int made = 0;
    return "varno-" + what + "-" + std::to_string(getpid()) + "-" + std::to_string(++made);
}

struct CupsJob {
    int id = 0;
    bool completed = false;
    // The job's document as the spooler keeps it; empty when none came.
    std::string document;
};

// The jobs of the queue that `user` submitted, oldest first.
std::vector<CupsJob> jobsOf(const std::string& queue, const std::string& user) {
    const auto listed = [&](const char* which) {
        std::set<int> ids;
        std::istringstream lines(runCommand({"lpstat", "-W", which, "-o", queue}).output);
        const std::regex line(queue + "-(\\d+)\\s+(\\S+)\\s.*");
        for (std::string text; std::getline(lines, text);) {
            std::smatch match;
            if (std::regex_match(text, match, line) && match[2] == user) {
                ids.insert(std::stoi(match[1]));
            }
        }
        return ids;
    };
    const std::set<int> completed = listed("completed");
    std::set<int> all = listed("not-completed");
    all.insert(completed.begin(), completed.end());
    std::vector<CupsJob> jobs;
    for (int id : all) {
        char name[32];
        std::snprintf(name, sizeof name, "d%05d-001", id);
        jobs.push_back({id, completed.contains(id), fileText((spoolDirectory / name).string())});
    }
    return jobs;
}

// Waits until the user's jobs of the queue are all completed, or the limit passes.
std::vector<CupsJob> settledJobsOf(const std::string& queue, const std::string& user,
                                   milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::vector<CupsJob> jobs = jobsOf(queue, user);
        const bool settled =
            std::all_of(jobs.begin(), jobs.end(), [](const CupsJob& job) { return job.completed; });
        if (settled || std::chrono::steady_clock::now() >= end) {
            return jobs;
        }
        std::this_thread::sleep_for(milliseconds(100));
    }
}

// The names of the files in a folder, or none.
std::set<std::string> filesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Where cups-pdf writes this user's files: the Out setting of its
// configuration, with ${HOME} and ${USER} filled in.
std::filesystem::path cupsPdfFolder() {
    std::string out = "/var/spool/cups-pdf/${USER}";
    std::ifstream settings(cupsPdfSettings);
    for (std::string line; std::getline(settings, line);) {
        if (line.starts_with("Out ")) {
            out = line.substr(4);
        }
    }
    const passwd* user = getpwuid(getuid());
    const std::string home = user != nullptr ? user->pw_dir : "";
    const std::string name = user != nullptr ? user->pw_name : "";
    out = std::regex_replace(out, std::regex("\\$\\{HOME\\}"), home);
    return std::regex_replace(out, std::regex("\\$\\{USER\\}"), name);
}

class CupsPrintingE2eTest : public PrintedRunE2eTest {
  protected:
    void SetUp() override {
        PrintedRunE2eTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Without the CUPS commands (a system with no CUPS at all) nothing
        // is set up either.
        std::string missing;
        for (const char* command : {"lpstat", "pdfinfo"}) {
            if (missing.empty() && !onPath(command)) {
                missing = std::string("no ") + command + " on PATH";
            }
        }
        for (const std::string& queue : {rawQueue, pdfQueue}) {
            if (missing.empty() && runCommand({"lpstat", "-p", queue}).status != 0) {
                missing = "no CUPS queue " + queue;
            }
        }
        if (missing.empty() && access(spoolDirectory.c_str(), R_OK | X_OK) != 0) {
            missing = spoolDirectory.string() + " cannot be read";
        }
        if (missing.empty()) {
            return;
        }
        const char* ci = std::getenv("CI");
        if (ci != nullptr && *ci != '\0') {
            FAIL() << missing << " in CI: " << setUpHint;
        }
        GTEST_SKIP() << missing << ": " << setUpHint;
    }

    // The program printing on the system scheduler's queue as `user`.
    void startPrintingOn(const std::string& queue, const std::string& user = "") {
        StartOptions options;
        options.withVariable("LPDEST=" + queue).withVariable("PRINTER=" + queue);
        if (!user.empty()) {
            options.withVariable("CUPS_USER=" + user);
        }
        start(options);
    }
};

// The golden loan's first years, through the scheduler into the job file.
TEST_F(CupsPrintingE2eTest, RawJobHoldsExactlyTheGoldenReport) {
    constexpr int years = 3;
    const std::string user = uniqueUser("golden");
    const std::string dateBefore = todayDateText();
    startPrintingOn(rawQueue, user);
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(30, "a. borrower"));
    ASSERT_NO_FATAL_FAILURE(yearsToTheSelection(years));
    typeKeys("3\r");
    EXPECT_EQ(waitForExit(), 0);
    const std::string dateAfter = todayDateText();
    // Nothing went wrong with printing.
    EXPECT_FALSE(waitForTextAnywhere("varno:", milliseconds(200)));

    // The job's document, as the raw queue keeps it.
    const std::vector<CupsJob> jobs = settledJobsOf(rawQueue, user, waitLimit);
    ASSERT_EQ(jobs.size(), 1u) << "jobs of " << user << " in " << rawQueue;
    EXPECT_TRUE(jobs[0].completed);
    EXPECT_TRUE(isGoldenReport(jobs[0].document, dateBefore, dateAfter, years));
}

TEST_F(CupsPrintingE2eTest, PdfHasTheReportsPagesAndNoEmptyOneAtTheEnd) {
    const std::filesystem::path folder = cupsPdfFolder();
    const std::set<std::string> before = filesIn(folder);
    // A name of digits tells this test's file apart (letters would come in capitals).
    const std::string borrower = "pdf " + std::to_string(getpid());
    startPrintingOn(pdfQueue);
    // Two years: the summary page, and one page of 24 rows that ends with its form feed.
    ASSERT_NO_FATAL_FAILURE(printedRunToTheMonthsPrompt(2, borrower));
    ASSERT_NO_FATAL_FAILURE(allMonthsToTheSelection());
    typeKeys("3\r");
    EXPECT_EQ(waitForExit(), 0);
    EXPECT_FALSE(waitForTextAnywhere("varno:", milliseconds(200)));

    // cups-pdf names the file after the job's title.
    std::filesystem::path pdf;
    std::string pages;
    const std::regex pagesLine("Pages:\\s+(\\d+)");
    const auto end = std::chrono::steady_clock::now() + pdfLimit;
    while (pages.empty() && std::chrono::steady_clock::now() < end) {
        for (const std::string& name : filesIn(folder)) {
            if (!before.contains(name) &&
                name.find(std::to_string(getpid())) != std::string::npos &&
                name.ends_with(".pdf")) {
                pdf = folder / name;
            }
        }
        if (!pdf.empty()) {
            // Complete once pdfinfo can read it.
            const CommandResult info = runCommand({"pdfinfo", pdf.string()});
            std::smatch match;
            if (info.status == 0 && std::regex_search(info.output, match, pagesLine)) {
                pages = match[1];
            }
        }
        std::this_thread::sleep_for(milliseconds(200));
    }
    ASSERT_FALSE(pdf.empty()) << "no PDF with " << getpid() << " in its name in " << folder;
    EXPECT_TRUE(pdf.filename().string().starts_with("VARNO_report_")) << pdf;
    EXPECT_EQ(pages, "2") << pdf;
    std::error_code ignored;
    std::filesystem::remove(pdf, ignored);
}

// ---- The program killed at random moments of a printed run ----

// The loan of the killed runs: a summary page and five years of schedule.
constexpr int killedRunYears = 5;
// The tries for each signal; VARNO_KILL_TRIES asks for more.
constexpr int defaultKillTries = 6;

class CupsKillTableE2eTest : public CupsPrintingE2eTest, public ::testing::WithParamInterface<int> {
  protected:
    // From the menu to the end of the program: a printed run of the loan for
    // the borrower, every month, then quit. Each wait is short, and the first
    // that fails ends it: the program has been killed. Whether it got to the end.
    // `program` is the program's process, looked up before anything may kill it.
    bool printedRunToTheEnd(const std::string& borrower, pid_t program) {
        // The row (0: any) shows the text, or the program has gone.
        const auto reached = [&](int row, const std::string& text) {
            const auto shows = [&](const std::vector<std::string>& rows) {
                for (std::size_t r = 0; r < rows.size(); ++r) {
                    if ((row == 0 || static_cast<int>(r) == row - 1) &&
                        rows[r].find(text) != std::string::npos) {
                        return true;
                    }
                }
                return false;
            };
            bool shown = false;
            waitForScreen(
                [&](const std::vector<std::string>& rows) {
                    shown = shows(rows);
                    return shown || !processRuns(program);
                },
                text);
            return shown;
        };
        if (!reached(13, "3) TO QUIT")) {
            return false;
        }
        typeKeys("2");
        if (!reached(17, "Enter FIRST PAYMENT Date of loan")) {
            return false;
        }
        typeKeys("01/01/1995\r100000\r0\r8.5\r" + std::to_string(killedRunYears) + "\r");
        if (!reached(18, " Is all the above correct (+) = YES (-)= NO ")) {
            return false;
        }
        typeKeys("+0\r0\r1\r");
        if (!reached(2, "This amortization is for (enter name) ")) {
            return false;
        }
        typeKeys(borrower + "\r");
        if (!reached(0, "Press any key to continue >> ? ")) {
            return false;
        }
        typeKeys("\r");
        if (!reached(2, "PRESS ENTER ? ")) {
            return false;
        }
        typeKeys("\r");
        if (!reached(0, "How many months to display/print")) {
            return false;
        }
        typeKeys("\r");
        if (!reached(24, "3) QUIT  ? ")) {
            return false;
        }
        typeKeys("3\r");
        return true;
    }
    static int killTries() {
        const char* tries = std::getenv("VARNO_KILL_TRIES");
        return tries != nullptr && std::atoi(tries) > 0 ? std::atoi(tries) : defaultKillTries;
    }
};

TEST_P(CupsKillTableE2eTest, RawQueueGetsTheWholeReportOrNothing) {
    const int signal = GetParam();
    // The whole report of an unkilled run, and how long the run takes.
    const std::string referenceUser = uniqueUser("whole");
    const std::string referenceName = "k000000";
    const auto runStart = std::chrono::steady_clock::now();
    startPrintingOn(rawQueue, referenceUser);
    ASSERT_TRUE(printedRunToTheEnd(referenceName, programPid()));
    if (waitForExit() != 0) {
        // The hand-over failed: the loan terms again. Left for the menu and
        // quit, the program says why on standard error.
        typeKeys("x\r");
        if (waitForText(13, "3) TO QUIT")) {
            typeKeys("3");
            waitForExit();
        }
        FAIL() << "the unkilled run did not end at its selection:\n" << screenDump();
    }
    const auto runLength =
        std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - runStart);
    const std::vector<CupsJob> reference = settledJobsOf(rawQueue, referenceUser, waitLimit);
    ASSERT_EQ(reference.size(), 1u);
    ASSERT_TRUE(reference[0].completed);
    const std::string whole = reference[0].document;
    const std::string printedName = "K000000";
    ASSERT_NE(whole.find(">> " + printedName + " on "), std::string::npos);

    std::mt19937 random(std::random_device{}());
    // Some moments fall after the report's end, or after the program's.
    std::uniform_int_distribution<long> moment(0, runLength.count() * 11 / 10);
    int nothing = 0;
    int wholeJobs = 0;
    int unsubmitted = 0;
    const int tries = killTries();
    for (int attempt = 1; attempt <= tries; ++attempt) {
        char name[16];
        std::snprintf(name, sizeof name, "k%06d", attempt);
        std::string upper = name;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        std::string expected = whole;
        expected.replace(expected.find(printedName), printedName.size(), upper);

        const std::string user = uniqueUser("killed");
        const milliseconds delay(moment(random));
        SCOPED_TRACE("try " + std::to_string(attempt) + ": " + strsignal(signal) + " after " +
                     std::to_string(delay.count()) + " ms of a run of " +
                     std::to_string(runLength.count()) + " ms");
        startPrintingOn(rawQueue, user);
        // Through a pidfd: a program that has ended is never mistaken for another.
        const pid_t programId = programPid();
        const int program = static_cast<int>(syscall(SYS_pidfd_open, programId, 0));
        ASSERT_GE(program, 0) << std::strerror(errno);
        std::thread killer([&] {
            std::this_thread::sleep_for(delay);
            syscall(SYS_pidfd_send_signal, program, signal, nullptr, 0);
        });
        printedRunToTheEnd(name, programId);
        killer.join();
        close(program);
        const std::optional<int> status = waitForExit();
        ASSERT_TRUE(status == 0 || status == 128 + signal) << status.value_or(-1);

        const std::vector<CupsJob> jobs = settledJobsOf(rawQueue, user, milliseconds(3000));
        ASSERT_LE(jobs.size(), 1u);
        // What standard error said after the program.
        const std::string said = squeezed(screenDump());
        if (jobs.empty()) {
            ++nothing;
            continue;
        }
        if (jobs[0].document.empty()) {
            // Never: the scheduler makes a job only of a whole request.
            ++unsubmitted;
            ADD_FAILURE() << "an empty job " << jobs[0].id << " was left in the queue";
            runCommand({"cancel", rawQueue + "-" + std::to_string(jobs[0].id)});
            continue;
        }
        EXPECT_TRUE(jobs[0].completed);
        EXPECT_EQ(jobs[0].document.size(), expected.size()) << "a part of the report was printed";
        EXPECT_TRUE(jobs[0].document == expected) << "the report printed is not the whole one";
        // A report that printed whole is never said to be lost.
        EXPECT_EQ(said.find(squeezed("was not printed")), std::string::npos) << screenDump();
        ++wholeJobs;
    }
    std::cout << strsignal(signal) << ": " << tries << " tries, " << nothing << " with no job, "
              << wholeJobs << " with the whole report, " << unsubmitted << " with an empty job\n";
}

const auto signalName = [](const ::testing::TestParamInfo<int>& info) {
    return std::string(sigabbrev_np(info.param));
};

INSTANTIATE_TEST_SUITE_P(Signals, CupsKillTableE2eTest,
                         ::testing::Values(SIGKILL, SIGUSR1, SIGTERM, SIGHUP), signalName);

// In the sanitizer build a crash belongs to the sanitizer, which reports it.
#if !defined(__SANITIZE_ADDRESS__)
INSTANTIATE_TEST_SUITE_P(Crashes, CupsKillTableE2eTest, ::testing::Values(SIGSEGV), signalName);
#endif

}  // namespace
}  // namespace varno::e2e
