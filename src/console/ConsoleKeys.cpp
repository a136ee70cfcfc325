#include "console/Console.h"

namespace varno {

std::string Console::pollKey() {
    return platform_.keyboard.poll();
}

void Console::awaitKey(std::optional<SteadyTime> deadline) {
    showScreen();
    platform_.keyboard.waitForKey(deadline);
}

}  // namespace varno
