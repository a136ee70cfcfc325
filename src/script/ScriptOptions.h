#pragma once
// The options of a script command, read as a Linux program reads them:
// "--name VALUE" or "--name=VALUE", and flags without a value. A command line
// that is not understood is refused with the option, the value and why.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace varno {

// Why a command line was refused: said on standard error, exit status 2.
struct Refusal {
    std::string reason;
};

// The options given, by name without the dashes.
struct GivenOptions {
    std::map<std::string, std::string> values;
    std::set<std::string> flags;

    bool has(const std::string& name) const { return values.contains(name); }
    const std::string* value(const std::string& name) const;
};

// What a command takes: the options with a value and the flags.
struct OptionNames {
    std::set<std::string> withValue;
    std::set<std::string> flags;
};

// Reads the arguments after the command's name, left to right. Each option at
// most once; --help answers at once: the options are then the flag "help" alone.
std::variant<GivenOptions, Refusal> readOptions(const std::vector<std::string>& arguments,
                                                const OptionNames& names);

// A refused value: "invalid --principal 'abc': not a number".
Refusal badValue(const std::string& option, const std::string& value, const std::string& why);

}  // namespace varno
