// The character set a locale's name says, and which variable names it.
#include "linux/system/LocaleCharacterSet.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

namespace varno {
namespace {

// One row: a locale name, and what characterSetNamed must say of it from the text alone, whether
// or not the system has such a locale.
struct NameCase {
    const char* name;
    NamedCharacterSet said;
};

class CharacterSetNamed : public ::testing::TestWithParam<NameCase> {};

TEST_P(CharacterSetNamed, TellsWhatTheNameSays) {
    EXPECT_EQ(characterSetNamed(GetParam().name), GetParam().said) << GetParam().name;
}

// The codeset stands between the dot and any "@". "de_DE.ISO-8859-15@utf8" therefore names
// ISO-8859-15 and is Other, while "de_DE.@euro" has nothing between the two and is Unknown.
// Without a dot a name is Unknown too, except for "C", "POSIX" and the empty name, which are
// Other.
INSTANTIATE_TEST_SUITE_P(Names, CharacterSetNamed,
                         ::testing::Values(NameCase{"C.UTF-8", NamedCharacterSet::Utf8},
                                           NameCase{"de_DE.UTF-8", NamedCharacterSet::Utf8},
                                           NameCase{"en_US.utf8", NamedCharacterSet::Utf8},
                                           NameCase{"sr_RS.UTF-8@latin", NamedCharacterSet::Utf8},
                                           NameCase{"", NamedCharacterSet::Other},
                                           NameCase{"C", NamedCharacterSet::Other},
                                           NameCase{"POSIX", NamedCharacterSet::Other},
                                           NameCase{"de_DE.ISO-8859-1", NamedCharacterSet::Other},
                                           NameCase{"ja_JP.eucJP", NamedCharacterSet::Other},
                                           // UTF-8 only as a modifier, or a codeset that is empty.
                                           NameCase{"de_DE.ISO-8859-15@utf8",
                                                    NamedCharacterSet::Other},
                                           NameCase{"de_DE.@euro", NamedCharacterSet::Unknown},
                                           NameCase{"en_US", NamedCharacterSet::Unknown},
                                           NameCase{"sr_RS@latin", NamedCharacterSet::Unknown}));

// Sets or clears the three variables for the test, and puts them back.
class LocaleVariables : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* variable : variables) {
            const char* value = getenv(variable);
            // The value is copied before unsetenv, after which getenv's pointer may no longer be
            // used. nullopt keeps "was not set" apart from "was set but empty", so that TearDown
            // can restore either.
            saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(variable);
        }
    }
    void TearDown() override {
        // Entry k of saved_ belongs to variables[k], since SetUp pushes one entry for each
        // variable in the same order.
        for (std::size_t k = 0; k < saved_.size(); ++k) {
            if (saved_[k]) {
                setenv(variables[k], saved_[k]->c_str(), 1);
            } else {
                unsetenv(variables[k]);
            }
        }
    }
    // The order is that of precedence, strongest first, though the fixture needs it only to be the
    // same in SetUp and TearDown.
    static constexpr const char* variables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

// The variables are set from the weakest to the strongest and none is cleared between, so each
// step shows the new one overriding those before it. The steps depend on each other and cannot be
// reordered.
TEST_F(LocaleVariables, TheFirstSetAndNotEmptyOfLcAllLcCtypeAndLangNamesTheCharacters) {
    EXPECT_EQ(localeNameOfCharacters(), "");
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(localeNameOfCharacters(), "de_DE.UTF-8");
    setenv("LC_CTYPE", "C", 1);
    EXPECT_EQ(localeNameOfCharacters(), "C");
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(localeNameOfCharacters(), "C") << "an empty LC_ALL is not set";
    setenv("LC_ALL", "en_US.ISO-8859-1", 1);
    EXPECT_EQ(localeNameOfCharacters(), "en_US.ISO-8859-1");
    // LANG still says UTF-8 here, so a false answer shows that only the deciding variable counts.
    EXPECT_FALSE(charactersAreUtf8());
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_TRUE(charactersAreUtf8());
}

}  // namespace
}  // namespace varno
