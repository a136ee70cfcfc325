// cairo's and fontconfig's caches released between documents, and at the end
// of this test program, so that a leak checker finds nothing of theirs left.
#include "pdf/FontCaches.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "pdf/PdfReport.h"

namespace varno::pdf {
namespace {

const PdfDocumentInfo info{"VARNO report 1997-03-14 09:15:24 A", "VARNO 6.3",
                           std::chrono::sys_days(std::chrono::year(1997) / 3 / 14)};

std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ReleasedAtTheEnd : public ::testing::Environment {
  public:
    void TearDown() override { releaseFontCaches(); }
};
const auto* const releasedAtTheEnd =
    ::testing::AddGlobalTestEnvironment(new ReleasedAtTheEnd);  // gtest owns it

TEST(FontCachesTest, DocumentAfterTheReleaseIsWrittenTheSame) {
    std::string pattern = (std::filesystem::temp_directory_path() / "varno-caches-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const std::string job = "one \xe2\x95\x94\xe2\x95\x90\r\n\ftwo\r\n";
    writePdfReport((folder / "before.pdf").string(), job, PaperSize::A4, info);
    releaseFontCaches();
    writePdfReport((folder / "after.pdf").string(), job, PaperSize::A4, info);
    const std::string before = bytesOf(folder / "before.pdf");
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(bytesOf(folder / "after.pdf"), before);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace varno::pdf
