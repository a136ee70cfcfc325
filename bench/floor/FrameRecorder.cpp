// Writes the frames of the floor (FloorFrames.h) as a C++ source: the whole
// 30-year run of the program on the in-memory platform, typed at in the same
// groups of keys as the measurement types them on a terminal, so that the
// program shows a frame exactly where it waits on the terminal too.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "FloorFrames.h"
#include "FloorSession.h"
#include "console/ClockText.h"
#include "platform/CodePage437.h"
#include "platform/Utf8.h"
#include "shell/ScreenLoop.h"
#include "support/VirtualPlatform.h"
#include "terminal/ColourStyle.h"

namespace {

using varno::bench::CellGrid;

// The session's keys, each group typed once the program waits for a key with
// none waiting, as the measurement types them once the program has shown its
// prompt and stands still; no time passes while it waits.
class SessionKeyboard : public varno::Keyboard {
  public:
    // The groups are views into the string literals of sessionSteps, so they stay valid for the
    // keyboard's whole life.
    SessionKeyboard(varno::testing::TestClock& clock, std::vector<std::string_view> groups)
        : clock_(clock), groups_(std::move(groups)) {}
    std::optional<varno::Key> poll() override {
        // A new group is handed over only in waitForKey, so a program that merely polls gets
        // nothing beyond the group already typed.
        if (waiting_.empty()) {
            return std::nullopt;
        }
        const varno::Key key = varno::Key::character(waiting_.front());
        waiting_.remove_prefix(1);
        ++taken;
        return key;
    }
    // The deadline is ignored: with keys still waiting it returns at once, otherwise it moves on
    // to the next group. A wait after the last group throws, since with no time passing it could
    // never end.
    bool waitForKey(std::optional<varno::SteadyTime>) override {
        if (waiting_.empty()) {
            if (next_ == groups_.size()) {
                throw varno::testing::ScriptExhausted("the program waits after the last key");
            }
            waiting_ = groups_[next_++];
        }
        return true;
    }
    // Dropped keys are not added to `taken`, so a discard would put the recorded key counts out of
    // step with the keys typed. main refuses a run that has one.
    void discardTypeAhead() override {
        ++discards;
        waiting_ = {};
    }
    // No key cuts a pause short: the test clock sleeps all the time left until `end`, and the
    // answer is false even with keys waiting.
    bool pauseUntil(varno::SteadyTime end, varno::BreakInPause) override {
        clock_.sleepFor(end - clock_.steadyNow());
        return false;
    }
    void setReader(varno::KeyReader) override {}
    bool allTyped() const { return next_ == groups_.size() && waiting_.empty(); }
    int taken = 0;
    int discards = 0;

  private:
    varno::testing::TestClock& clock_;
    std::vector<std::string_view> groups_;
    std::size_t next_ = 0;
    std::string_view waiting_;
};

// One frame on its way to becoming a FloorStep initialiser. The pause is filled in after the frame
// has been stored, by the sleeps that follow it.
struct RecordedStep {
    CellGrid grid;
    int keysBefore = 0;
    int pauseMilliseconds = 0;
    bool showsClock = false;
};

// The cells with their text-mode colours.
CellGrid gridOf(const varno::ScreenImage& image) {
    CellGrid grid;
    for (int row = 1; row <= varno::bench::gridRows; ++row) {
        for (int column = 1; column <= varno::bench::gridColumns; ++column) {
            const varno::Cell& cell = image.at(row, column);
            const auto i =
                static_cast<std::size_t>((row - 1) * varno::bench::gridColumns + column - 1);
            grid.codes[i] = cell.code;
            // The foreground takes bits 0-3 and the background bits 4-6, so foreground 10 on
            // background 1 gives 10 + 16 = 26. FloorSelfCheck unpacks the byte the same way, and
            // bit 7 stays clear.
            grid.colours[i] =
                static_cast<std::uint8_t>((cell.foreground & 15) | (cell.background & 7) << 4);
        }
    }
    grid.cursorRow = image.cursorRow;
    grid.cursorColumn = image.cursorColumn;
    return grid;
}

// Compares byte by byte with the cell codes, from a 1-based position. The text must fit in the
// row, as the index simply runs on; an empty text counts as shown.
bool showsText(const CellGrid& grid, int row, int column, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto at = static_cast<std::size_t>((row - 1) * varno::bench::gridColumns + column -
                                                 1 + static_cast<int>(i));
        if (grid.codes[at] != static_cast<std::uint8_t>(text[i])) {
            return false;
        }
    }
    return true;
}

// A C++ string literal of the bytes, in octal escapes where not plain.
std::string literal(const std::uint8_t* bytes, std::size_t count) {
    std::string text = "\"";
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t byte = bytes[i];
        // Escapes always have three octal digits, the most C++ reads, so a digit that follows
        // stays a character of its own: byte 1 and then '2' become \0012. Question marks are
        // escaped so that no trigraph can form.
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\' && byte != '?') {
            text.push_back(static_cast<char>(byte));
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            text += escape;
        }
        // Breaks the literal after every 80 bytes, one screen row to a source line; adjacent
        // literals join again when compiled. The second test avoids an empty piece at the end.
        if (i % 80 == 79 && i + 1 < count) {
            text += "\"\n    \"";
        }
    }
    return text + "\"";
}

}  // namespace

// Runs the program once with hooks on its screen and clock, checks that the run can be replayed,
// and only then opens the output, so a refused run leaves an existing file as it was.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
        return 2;
    }
    varno::testing::VirtualPlatform vp;
    SessionKeyboard keyboard(vp.clock, varno::bench::sessionKeyGroups());
    std::vector<RecordedStep> steps;
    int keysSoFar = 0;
    vp.terminal.onPresent = [&](const varno::ScreenImage& image) {
        RecordedStep step;
        step.grid = gridOf(image);
        // Only the keys taken since the frame before: if `taken` goes from 1 to 12 between two
        // frames, this one gets 11, and the floor waits for 11 bytes before drawing it.
        step.keysBefore = keyboard.taken - keysSoFar;
        keysSoFar = keyboard.taken;
        const varno::ClockReading now = vp.clock.now();
        // A frame has the menu's clock if both the time and the date of the test clock stand in
        // their places. The floor then writes the real time over them.
        step.showsClock = showsText(step.grid, varno::bench::clockRow,
                                    varno::bench::clockTimeColumn, varno::timeTextOf(now)) &&
                          showsText(step.grid, varno::bench::clockRow,
                                    varno::bench::clockDateColumn, varno::dateTextOf(now));
        steps.push_back(step);
    };
    // A tone plays on the PC's speaker only (a pseudo-terminal gets nothing);
    // the screen stands while it plays, as in a pause.
    vp.clock.onSleep = [&](std::chrono::milliseconds length) {
        // Sleeps add up on the frame last shown, so 250 ms and then 750 ms make a pause of 1000.
        // One before the first frame has no frame to stand on and is left out.
        if (!steps.empty()) {
            steps.back().pauseMilliseconds += static_cast<int>(length.count());
        }
    };
    varno::Platform platform{vp.terminal, keyboard, vp.clock, vp.speaker, vp.printer, vp.locks};
    std::vector<std::string> failureNotes;
    const int status = varno::runProgram(platform, failureNotes);
    const std::size_t bells = vp.speaker.bells.size();
    // Each of these would make the replay differ from the run: the floor writes no bells, and it
    // counts on every key having been taken by the program.
    if (status != 0 || !keyboard.allTyped() || keyboard.discards != 0 || bells != 0 ||
        !failureNotes.empty()) {
        std::fprintf(stderr,
                     "the run did not go as the floor plays it: status %d, %lu key groups left, %d "
                     "discards, %zu bells\n",
                     status, keyboard.allTyped() ? 0UL : 1UL, keyboard.discards, bells);
        return 1;
    }

    std::ofstream out(argv[1], std::ios::binary);
    out << "// Made by floor_frame_recorder from the program's screens; not edited.\n"
           "#include \"FloorFrames.h\"\n\nnamespace varno::bench {\n\n"
           "const FloorStep floorSteps[] = {\n";
    for (const RecordedStep& step : steps) {
        out << "{" << literal(step.grid.codes.data(), step.grid.codes.size()) << ",\n"
            << literal(step.grid.colours.data(), step.grid.colours.size()) << ",\n"
            << step.grid.cursorRow << ", " << step.grid.cursorColumn << ", " << step.keysBefore
            << ", " << step.pauseMilliseconds << ", " << (step.showsClock ? "true" : "false")
            << "},\n";
    }
    // Keys taken after the last frame belong to no step. If there are some, the floor waits for
    // them before it restores the terminal; with 0 it restores it along with the last frame.
    out << "};\nconst std::size_t floorStepCount = " << steps.size() << ";\n"
        << "const int keysAfterLastStep = " << keyboard.taken - keysSoFar << ";\n"
        << "const char* const glyphText[256] = {\n";
    // Indexed by cell code, eight entries to a line. Characters outside ASCII come out as the
    // octal escapes of their UTF-8 bytes.
    for (int code = 0; code < 256; ++code) {
        std::string bytes;
        varno::appendUtf8(bytes, varno::cp437ToUnicode(static_cast<std::uint8_t>(code)));
        out << literal(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())
            << (code % 8 == 7 ? ",\n" : ", ");
    }
    // The colours as the program shows them on xterm-256color.
    out << "};\nconst int foregroundEntries[16] = {";
    for (int colour = 0; colour < 16; ++colour) {
        out << varno::foregroundColour(colour, varno::ColourModel::Fixed).colour
            << (colour < 15 ? ", " : "");
    }
    out << "};\nconst int backgroundEntries[8] = {";
    // Eight entries are enough, as the packed colours keep three bits of background.
    for (int colour = 0; colour < 8; ++colour) {
        out << varno::backgroundColour(colour, varno::ColourModel::Fixed)
            << (colour < 7 ? ", " : "");
    }
    out << "};\n\n}  // namespace varno::bench\n";
    std::printf("%zu frames\n", steps.size());
    // A file that could not be opened leaves the stream failed, which gives status 1 although the
    // frame count has been printed.
    return out ? 0 : 1;
}
