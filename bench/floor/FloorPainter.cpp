#include "FloorPainter.h"

namespace varno::bench {

namespace {

// Green on black, the colours the screens are drawn in.
constexpr std::uint8_t screenColours = 2;

}  // namespace

FloorPainter::FloorPainter(FloorTerminal terminal)
    : terminal_(terminal), writer_(glyphText, terminal) {
    shown_.codes.fill(' ');
    shown_.colours.fill(screenColours);
}

void FloorPainter::start(std::string& out) {
    out += "\x1b[?1049h\x1b[?1h\x1b=\x1b[38;5;" + std::to_string(foregroundEntries[screenColours]) +
           ";48;5;" + std::to_string(backgroundEntries[0]) + "m\x1b[2J";
    if (!terminal_.erasesInColour) {
        out += "\x1b[H";
        out.append(static_cast<std::size_t>(gridCells), ' ');
    }
    // The alternate screen keeps the cursor where it was.
    writer_.assume(-1, -1, screenColours);
}

void FloorPainter::paint(const CellGrid& next, std::string& out) {
    writer_.write(shown_, next, out);
    shown_ = next;
}

void FloorPainter::finish(std::string& out) {
    out += "\x1b[m\x1b[?1l\x1b>\x1b[?1049l";
}

}  // namespace varno::bench
