// The system's default paper, as libpaper decides it.
#include "pdf/PaperSize.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace varno::pdf {
namespace {

// Checks the choice between A4 and Letter at two levels. The table cases hand paperSizeFrom the
// variable's value and the file's text directly, so they touch neither the environment nor the
// disk. The later tests call systemPaperSize, which goes by the real PAPERSIZE and PAPERCONF;
// these belong to the whole process, so each such test saves them, sets its own and puts the old
// ones back for the tests that follow.
struct PaperCase {
    const char* what;
    // nullopt is a variable that is not set, which differs from one set to an empty string.
    std::optional<std::string_view> variable;
    // The text in the file, not its path; nullopt when there is no file.
    std::optional<std::string_view> file;
    PaperSize paper;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of PaperCase;
// without it a failure would show the bytes of the struct.
void PrintTo(const PaperCase& c, std::ostream* out) {
    *out << c.what;
}

class PaperSizeCases : public ::testing::TestWithParam<PaperCase> {};

TEST_P(PaperSizeCases, PaperAsLibpaperChoosesIt) {
    EXPECT_EQ(paperSizeFrom(GetParam().variable, GetParam().file), GetParam().paper);
}

constexpr auto none = std::nullopt;

// Only an unset or empty variable lets the file decide: "" with "a4" in the file gives A4, while
// the unknown "a3" already settles on Letter. Case does not matter, but blanks do, so "a4 " is an
// unknown name.
INSTANTIATE_TEST_SUITE_P(
    Environment, PaperSizeCases,
    ::testing::Values(PaperCase{"nothing set", none, none, PaperSize::Letter},
                      PaperCase{"a4", "a4", none, PaperSize::A4},
                      PaperCase{"A4 in capitals", "A4", none, PaperSize::A4},
                      PaperCase{"letter", "letter", none, PaperSize::Letter},
                      PaperCase{"Letter mixed case", "LeTTer", "a4", PaperSize::Letter},
                      PaperCase{"the variable before the file", "letter", "a4", PaperSize::Letter},
                      PaperCase{"an empty variable counts as unset", "", "a4", PaperSize::A4},
                      PaperCase{"an unknown name is Letter, the file unread", "a3", "a4",
                                PaperSize::Letter},
                      PaperCase{"a name is the whole value", "a4 ", none, PaperSize::Letter}));

// The file is read more loosely than the variable: blanks, CR and LF part words, and # ends a word
// and hides the rest of its line. So "a4#letter" gives the word a4, while "a4letter" is one
// unknown word and falls back to Letter.
INSTANTIATE_TEST_SUITE_P(
    File, PaperSizeCases,
    ::testing::Values(
        PaperCase{"a4 and its line end", none, "a4\n", PaperSize::A4},
        PaperCase{"A4 without a line end", none, "A4", PaperSize::A4},
        PaperCase{"letter", none, "letter\n", PaperSize::Letter},
        PaperCase{"comments and blank lines before the word", none,
                  "# the system's paper\n\n   \t\n  a4  # A4 here\n", PaperSize::A4},
        PaperCase{"a commented-out name is no name", none, "# a4\nletter\n", PaperSize::Letter},
        PaperCase{"a comment right after the word", none, "a4#letter\n", PaperSize::A4},
        PaperCase{"only the first word counts", none, "a4 letter\n", PaperSize::A4},
        PaperCase{"a word is not read as its start", none, "a4letter\n", PaperSize::Letter},
        PaperCase{"CR LF line ends", none, "#\r\na4\r\n", PaperSize::A4},
        PaperCase{"an unknown name", none, "legal\n", PaperSize::Letter},
        PaperCase{"an empty file", none, "", PaperSize::Letter},
        PaperCase{"only comments", none, "# a4\n#letter\n", PaperSize::Letter}));

TEST(PaperSizeTest, DimensionsInPoints) {
    // A4 is 210 by 297 mm, and 210 / 25.4 * 72 = 595.2756 has no exact value, hence the tolerance.
    EXPECT_NEAR(paperDimensions(PaperSize::A4).width, 595.276, 0.001);
    EXPECT_NEAR(paperDimensions(PaperSize::A4).height, 841.890, 0.001);
    // 8.5 by 11 inches at 72 points each come out whole, so these are compared exactly.
    EXPECT_EQ(paperDimensions(PaperSize::Letter).width, 612);
    EXPECT_EQ(paperDimensions(PaperSize::Letter).height, 792);
}

// The real PAPERSIZE decides before /etc/papersize is read.
TEST(PaperSizeTest, SystemPaperFollowsThePapersizeVariable) {
    const char* saved = std::getenv("PAPERSIZE");
    // Copied before setenv, which may make the pointer from getenv invalid.
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : none;
    std::string ignored;
    setenv("PAPERSIZE", "a4", 1);
    EXPECT_EQ(systemPaperSize(ignored), PaperSize::A4);
    setenv("PAPERSIZE", "Letter", 1);
    EXPECT_EQ(systemPaperSize(ignored), PaperSize::Letter);
    EXPECT_EQ(ignored, "");
    if (before) {
        setenv("PAPERSIZE", before->c_str(), 1);
    } else {
        unsetenv("PAPERSIZE");
    }
}

// Without PAPERSIZE, the file PAPERCONF names stands for /etc/papersize.
TEST(PaperSizeTest, SystemPaperFollowsTheFilePaperconfNames) {
    const char* savedSize = std::getenv("PAPERSIZE");
    const std::optional<std::string> size =
        savedSize ? std::optional<std::string>(savedSize) : none;
    const char* savedConf = std::getenv("PAPERCONF");
    const std::optional<std::string> conf =
        savedConf ? std::optional<std::string>(savedConf) : none;
    // An array and not a pointer to a literal, because mkstemp writes the final name over the X's.
    char path[] = "/tmp/varno-papersize-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Only the name is needed from here on; the loop opens the file again by its path.
    close(fd);
    // A PAPERSIZE left from the caller's environment would win, and the file would not count.
    unsetenv("PAPERSIZE");
    setenv("PAPERCONF", path, 1);
    for (const auto& [text, paper] :
         {std::pair{"# paper\nA4\n", PaperSize::A4}, std::pair{"letter\n", PaperSize::Letter}}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // systemPaperSize reads it.
        std::ofstream(path, std::ios::trunc) << text;
        std::string ignored;
        EXPECT_EQ(systemPaperSize(ignored), paper) << text;
        EXPECT_EQ(ignored, "") << text;
    }
    unlink(path);
    // No else is needed: PAPERSIZE was unset above and is still so.
    if (size) {
        setenv("PAPERSIZE", size->c_str(), 1);
    }
    if (conf) {
        setenv("PAPERCONF", conf->c_str(), 1);
    } else {
        unsetenv("PAPERCONF");
    }
}

// Environment variables set for one test and put back after it.
class PaperEnvironment {
  public:
    // A null pointer means the variable is to be unset. Both old values are saved before either is
    // changed.
    PaperEnvironment(const char* papersize, const char* paperconf) {
        for (const char* name : {"PAPERSIZE", "PAPERCONF"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : none);
        }
        set("PAPERSIZE", papersize);
        set("PAPERCONF", paperconf);
    }
    // Being a destructor, this also runs when a failed ASSERT leaves the test early.
    ~PaperEnvironment() {
        for (const auto& [name, value] : saved_) {
            set(name.c_str(), value ? value->c_str() : nullptr);
        }
    }
    // A copy would put the old values back a second time, perhaps over newer ones.
    PaperEnvironment(const PaperEnvironment&) = delete;
    PaperEnvironment& operator=(const PaperEnvironment&) = delete;

  private:
    static void set(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // nullopt marks a variable that was not set, so that it is removed again and not left behind
    // empty.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A PAPERCONF that names something else than a small regular file is never
// waited on nor read without end: passed over, with the reason, and the
// paper is libpaper's default.
TEST(PaperSizeTest, PaperconfThatIsNoRegularFileIsPassedOverWithItsReason) {
    char folder[] = "/tmp/varno-paperconf-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string fifo = std::string(folder) + "/fifo";
    // Nobody writes to this FIFO, so an ordinary blocking open for reading would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Its name beyond the part that is read: not found.
    const std::string longFile = std::string(folder) + "/long";
    // The # signs fill the whole part that is read, so the a4 after them goes unseen and the paper
    // is Letter.
    std::ofstream(longFile) << std::string(paperFileLimit, '#') << "\na4\n";
    const std::string longName = std::string(folder) + "/long-first";
    // More than ten times the limit long, yet its name is in the first bytes, so it still gives
    // A4.
    std::ofstream(longName) << "a4\n" << std::string(10 * paperFileLimit, '#');
    struct Case {
        std::string paperconf;
        PaperSize paper;
        std::string why;
    };
    // An empty reason means the file was read, even if only in part: a file over the limit is not
    // reported.
    const Case cases[] = {
        {fifo, PaperSize::Letter, "not a regular file"},
        {"/dev/zero", PaperSize::Letter, "not a regular file"},
        {folder, PaperSize::Letter, "not a regular file"},
        {std::string(folder) + "/missing", PaperSize::Letter, "No such file or directory"},
        {longFile, PaperSize::Letter, ""},
        {longName, PaperSize::A4, ""},
    };
    for (const Case& c : cases) {
        // Made anew in each pass, so the variables are back to their old values before the next
        // case; the null removes PAPERSIZE, which would otherwise decide.
        PaperEnvironment environment(nullptr, c.paperconf.c_str());
        std::string ignored;
        EXPECT_EQ(systemPaperSize(ignored), c.paper) << c.paperconf;
        EXPECT_EQ(ignored, c.why.empty() ? std::string()
                                         : "the paper file " + c.paperconf +
                                               " (PAPERCONF) was not read: " + c.why)
            << c.paperconf;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace varno::pdf
