/*
 * Splits a command's arguments into values and flags by name, and stops with a Refusal at the
 * first that does not fit. What a value means is not looked at here; badValue gives the later
 * checks their common wording.
 */
#include "script/ScriptOptions.h"

namespace varno {

// Null means not given, which differs from given but empty. The pointer leads into the map, so it
// must not outlive these options.
const std::string* GivenOptions::value(const std::string& name) const {
    const auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

std::variant<GivenOptions, Refusal> readOptions(const std::vector<std::string>& arguments,
                                                const OptionNames& names) {
    GivenOptions given;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!argument.starts_with("--") || argument.size() == 2) {
            return Refusal{"unexpected argument '" + argument + "'"};
        }
        const std::size_t equals = argument.find('=');
        // For "--extra=50" the sign is at 7, so 5 characters from 2 on give "extra".
        const std::string name =
            argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        // --help answers at once, as on the program's own command line.
        if (argument == "--help") {
            // Options already read are dropped, but a wrong argument further left has been refused
            // before this.
            GivenOptions help;
            help.flags.insert("help");
            return help;
        }
        if (names.flags.contains(name)) {
            if (equals != std::string::npos) {
                return Refusal{"option '--" + name + "' takes no value"};
            }
            given.flags.insert(name);
            continue;
        }
        if (!names.withValue.contains(name)) {
            return Refusal{"unknown option '" + argument.substr(0, equals) + "'"};
        }
        if (given.has(name)) {
            return Refusal{"option '--" + name + "' given twice"};
        }
        if (equals != std::string::npos) {
            // Only the first equals sign divides, so the value may hold others or be empty.
            given.values[name] = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken as it stands, even with leading dashes, and the increment
            // keeps it from being read as an option.
            given.values[name] = arguments[++i];
        } else {
            return Refusal{"option '--" + name + "' needs a value"};
        }
    }
    return given;
}

Refusal badValue(const std::string& option, const std::string& value, const std::string& why) {
    return Refusal{"invalid --" + option + " '" + value + "': " + why};
}

}  // namespace varno
