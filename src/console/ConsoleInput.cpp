#include "console/Console.h"
#include "console/Failures.h"

namespace varno {

std::string Console::lineEntry() {
    throw InternalError("lineEntry is not built yet");
}
std::string Console::promptedText() {
    throw InternalError("promptedText is not built yet");
}
double Console::promptedNumber() {
    throw InternalError("promptedNumber is not built yet");
}
void Console::breakProgram() {
    throw InternalError("breakProgram is not built yet");
}
std::string Console::readEditedLine() {
    throw InternalError("readEditedLine is not built yet");
}

}  // namespace varno
