#pragma once
// The session the floor measurement drives, the program's and the floor's
// alike: 100000 at 8.5 % for 30 years from January 1995, no payoff balance,
// no additional payment, on the screen, every month, then quit at the
// selection. Keys are typed once a text has appeared.
#include <string_view>
#include <vector>

namespace varno::bench {

// The moments of a run that are measured.
enum class Moment { None, MenuDrawn, RunStarts, RunEnds };

struct SessionStep {
    std::string_view waitFor;
    std::string_view keys;
    Moment moment = Moment::None;
};

inline const std::vector<SessionStep>& sessionSteps() {
    static const std::vector<SessionStep> steps = {
        {"3) TO QUIT", ""},
        {"_____", "2", Moment::MenuDrawn},
        {"FIRST PAYMENT Date", "01/01/1995\r100000\r0\r8.5\r30\r"},
        {"Is all the above correct", "+0\r0\r2\r"},
        {"How many months to display", "\r", Moment::RunStarts},
        {"1) CONTINUE WITH CURRENT VALUES", "3\r", Moment::RunEnds},
    };
    return steps;
}

// The keys of the session, in the groups they are typed in.
inline std::vector<std::string_view> sessionKeyGroups() {
    std::vector<std::string_view> groups;
    for (const SessionStep& step : sessionSteps()) {
        if (!step.keys.empty()) {
            groups.push_back(step.keys);
        }
    }
    return groups;
}

}  // namespace varno::bench
