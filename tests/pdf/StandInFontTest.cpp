// A report made in another monospaced font than the one it is meant for
// (DejaVu Sans Mono hidden from fontconfig) says which font stood in.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pdf/PdfReport.h"

namespace varno::pdf {
namespace {

namespace fs = std::filesystem;

// A monospaced font that is not DejaVu's, in Debian's fonts-urw-base35.
const fs::path otherMonospaced = "/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf";

// What writePdfReport says, in a child process whose fontconfig knows only
// the fonts in `fonts`; "failed: why" when it throws.
std::string writtenWithFontsOf(const fs::path& fonts, const fs::path& folder) {
    const fs::path config = folder / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << fonts.string()
                          << "</dir><cachedir>" << (folder / "cache").string()
                          << "</cachedir></fontconfig>\n";
    int result[2];
    if (pipe(result) != 0) {
        return "no pipe";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(result[0]);
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        FcInitReinitialize();
        std::string said;
        try {
            const PdfDocumentInfo info{"title", "author", {}};
            for (const std::string& line :
                 writePdfReport((folder / "r.pdf").string(), "a\r\n", PaperSize::A4, info)) {
                said += line + "\n";
            }
        } catch (const PdfError& error) {
            said = std::string("failed: ") + error.what();
        }
        [[maybe_unused]] ssize_t written = write(result[1], said.data(), said.size());
        _exit(0);
    }
    close(result[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = read(result[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(n));
    }
    close(result[0]);
    waitpid(child, nullptr, 0);
    return said;
}

TEST(StandInFont, AnotherMonospacedFontIsNamedAndTheReportMadeInIt) {
    if (!fs::exists(otherMonospaced)) {
        GTEST_SKIP() << "fonts-urw-base35 is not installed";
    }
    char pattern[] = "/tmp/varno-font-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    // The only font fontconfig knows.
    fs::create_directory(folder / "fonts");
    fs::create_symlink(otherMonospaced, folder / "fonts" / otherMonospaced.filename());
    EXPECT_EQ(writtenWithFontsOf(folder / "fonts", folder),
              "the font \"DejaVu Sans Mono\" was not found, and the report is in \"Nimbus Mono "
              "PS\" instead; install the Debian package fonts-dejavu-core\n");
    EXPECT_TRUE(fs::exists(folder / "r.pdf"));
    fs::remove_all(folder);
}

TEST(StandInFont, TheReportsOwnFontIsNotNamed) {
    const fs::path dejavu = "/usr/share/fonts/truetype/dejavu";
    if (!fs::exists(dejavu / "DejaVuSansMono.ttf")) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    char pattern[] = "/tmp/varno-font-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    EXPECT_EQ(writtenWithFontsOf(dejavu, folder), "");
    EXPECT_TRUE(fs::exists(folder / "r.pdf"));
    fs::remove_all(folder);
}

}  // namespace
}  // namespace varno::pdf
