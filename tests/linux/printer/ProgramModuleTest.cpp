// The program's modules are loaded only from absolute paths and only when
// the file is a whole shared object: the spooler's module as the PDF writer.
#include "linux/printer/ProgramModule.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace varno {
namespace {

namespace fs = std::filesystem;

// A path that cannot be opened gives an empty string, not an error. The size check on the
// spooler's module in the test below is what stops such a read from going unnoticed.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ProgramModule, ModulesThatMustNotBeLoadedAreRefusedWithTheReason) {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/varno-module-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const fs::path dir = folder;
    const std::string whole = bytesOf(VARNO_SPOOLER_MODULE);
    ASSERT_GT(whole.size(), 40U * 1024U);
    // The stream is a temporary, closed at the end of this statement, so the 4096 bytes are on
    // disk before moduleFault reads them. The size check above keeps this a true cut.
    std::ofstream(dir / "cut.so", std::ios::binary) << whole.substr(0, 4096);
    std::ofstream(dir / "text.so") << "not a shared object\n";
    fs::create_directory(dir / "folder.so");

    struct Case {
        std::string path;
        const char* reason;  // nullptr: may be loaded
    };
    const Case cases[] = {
        {VARNO_SPOOLER_MODULE, nullptr},
        {"libexec/varno/varno-cups.so", "is not named by an absolute path"},
        {"", "is not named by an absolute path"},
        {(dir / "missing.so").string(), "No such file or directory"},
        {(dir / "cut.so").string(), "not a whole shared object (cut short)"},
        {(dir / "text.so").string(), "not a whole shared object"},
        {(dir / "folder.so").string(), "not a regular file"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> fault = moduleFault(c.path, "the spooler module");
        if (c.reason == nullptr) {
            EXPECT_EQ(fault, std::nullopt) << c.path;
        } else {
            // This has to be an ASSERT, because the next line dereferences the fault.
            ASSERT_TRUE(fault.has_value()) << c.path;
            // The reason only has to occur somewhere in the message, so the wording around it may
            // change.
            EXPECT_NE(fault->find(c.reason), std::string::npos) << c.path << ": " << *fault;
        }
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace varno
