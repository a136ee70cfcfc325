// The key strings of real terminal descriptions (Debian's ncurses-base), as
// the Linux layer loads them into the key decoder.
#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <set>
#include <string>

#include "linux/display/TerminfoDescription.h"
#include "platform/KeyCodes.h"
#include "terminal/KeyDecoder.h"

namespace varno {
namespace {

// The description of one terminal type, read for the length of a test.
class Description {
  public:
    explicit Description(const char* type) {
        use_extended_names(TRUE);
        int error = 0;
        loaded_ = setupterm(type, STDERR_FILENO, &error) == OK;
    }
    ~Description() {
        if (loaded_) {
            del_curterm(cur_term);
        }
    }
    Description(const Description&) = delete;
    Description& operator=(const Description&) = delete;

    bool loaded() const { return loaded_; }
    TerminalDescription read() const { return readLoadedDescription(STDERR_FILENO); }

  private:
    bool loaded_ = false;
};

std::vector<DecodedKey> decodeWith(const char* type, std::string_view bytes) {
    Description description(type);
    EXPECT_TRUE(description.loaded()) << type;
    KeyDecoder decoder;
    decoder.addTerminalKeys(description.read());
    std::vector<DecodedKey> keys = decoder.feed(bytes, SteadyTime{0});
    for (DecodedKey& key : decoder.elapse(KeyDecoder::escapeTimeout)) {
        keys.push_back(std::move(key));
    }
    return keys;
}

DecodedKey keyOf(Key key) {
    return DecodedKey{key, false};
}

struct DescribedKey {
    const char* name;
    const char* type;
    const char* bytes;
    DecodedKey expected;
};

void PrintTo(const DescribedKey& c, std::ostream* out) {
    *out << c.name;
}

class DescribedKeys : public ::testing::TestWithParam<DescribedKey> {};

// Keys whose strings none of the fixed forms has: only the description gives them.
TEST_P(DescribedKeys, DecodeToTheirKeys) {
    const DescribedKey& c = GetParam();
    EXPECT_EQ(decodeWith(c.type, c.bytes), std::vector<DecodedKey>{c.expected}) << c.type;
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, DescribedKeys,
    ::testing::Values(
        DescribedKey{"LinuxKeypadFive", "linux", "\x1b[G", keyOf(Key::character('5'))},
        DescribedKey{"LinuxShiftTab", "linux", "\x1b\t", keyOf(Key::extended(scan::ShiftTab))},
        DescribedKey{"Vt52Up", "vt52", "\033A", keyOf(Key::extended(scan::Up))},
        DescribedKey{"Vt52KeypadOne", "vt52", "\x1b?p", keyOf(Key::character('1'))},
        DescribedKey{"SunDelete", "sun", "\x7f", keyOf(Key::extended(scan::Delete))}),
    [](const auto& info) { return std::string(info.param.name); });

// Every capability the table names is a string of some description: a name
// spelt wrong would load nothing anywhere.
TEST(TerminalKeysTest, EveryCapabilityOfTheTableIsKnown) {
    std::set<std::string> found;
    for (const char* type : {"xterm-256color", "xterm-vt220", "tmux-256color", "linux", "Eterm"}) {
        Description description(type);
        ASSERT_TRUE(description.loaded()) << type;
        const TerminalDescription read = description.read();
        for (const KeyBinding& binding : keyTable()) {
            if (read.string(binding.capability) != nullptr) {
                found.insert(terminfoName(binding.capability));
            }
        }
    }
    for (const KeyBinding& binding : keyTable()) {
        EXPECT_TRUE(found.contains(terminfoName(binding.capability)))
            << terminfoName(binding.capability);
    }
}

}  // namespace
}  // namespace varno
