#include "schedule/ScheduleRun.h"

#include <cstdio>
#include <cstdlib>

#include "console/Console.h"
#include "shell/ScreenLoop.h"
#include "shell/Session.h"
#include "support/VirtualPlatform.h"

namespace varno::bench {

namespace {

using testing::ScriptExhausted;
using testing::VirtualPlatform;

const std::string selectionPrompt =
    "        1) CONTINUE WITH CURRENT VALUES 2) NEW VALUES OR 3) QUIT  ? ";
// The screen row of a year's interest total, shown during the year's pause.
constexpr int interestTotalRow = 20;
const std::string interestTotalLabel = "Interest for year";

}  // namespace

std::string rowText(const ScreenImage& image, int row) {
    std::string text;
    for (const Cell& cell : image.cells[static_cast<std::size_t>(row - 1)]) {
        text.push_back(static_cast<char>(cell.code));
    }
    return text;
}

std::string thirtyYearRun(RunForm form, std::vector<ScreenImage>* yearScreens) {
    VirtualPlatform vp;
    Console console(vp.platform);
    Session session(console);
    if (yearScreens != nullptr) {
        vp.terminal.onPresent = [yearScreens](const ScreenImage& image) {
            if (rowText(image, interestTotalRow).find(interestTotalLabel) != std::string::npos) {
                yearScreens->push_back(image);
            }
        };
    }
    vp.keyboard.type("2").type("01/01/1995\r100000\r0\r8.5\r30\r").type("+0\r0\r");
    if (form == RunForm::Printed) {
        // The name, the heading's prompt and the printer prompt come before the
        // months, and every row also goes to the recording printer.
        vp.keyboard.type("1\r").type("A. BORROWER\r\r\r");
    } else {
        vp.keyboard.type("2\r");
    }
    vp.keyboard.type("\r");  // every month
    try {
        runScreenLoop(session, EntryPoint::ColdStart);
    } catch (const ScriptExhausted&) {
        // The selection waits for an answer the script does not have.
    }
    return console.screen().rowText(24);
}

void requireSelection(const std::string& row) {
    if (row.compare(0, selectionPrompt.size(), selectionPrompt) != 0) {
        std::fprintf(stderr, "the run did not reach the selection: \"%s\"\n", row.c_str());
        std::abort();
    }
}

}  // namespace varno::bench
