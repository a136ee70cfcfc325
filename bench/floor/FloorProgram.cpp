// The floor of a whole 30-year run: the frames the program shows (taken from
// its screens, FloorFrames.h) written as changed cells with raw escape
// sequences, one write() a frame, paced as the program paces them: each
// frame once the keys before it have come, the year screens standing for
// their pause, the menu's clock showing the real time while it waits.
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FloorFrames.h"
#include "FloorPainter.h"

namespace {

using namespace varno::bench;

constexpr long halfSecondNanoseconds = 500'000'000;

// Keys read from the terminal and not yet taken.
int keysWaiting = 0;

// Takes the keys; ends the floor if the terminal is gone first.
void takeKeys(int count) {
    char buffer[256];
    while (keysWaiting < count) {
        const ssize_t length = read(STDIN_FILENO, buffer, sizeof buffer);
        if (length <= 0) {
            std::exit(1);
        }
        keysWaiting += static_cast<int>(length);
    }
    keysWaiting -= count;
}

void writeFrame(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            std::exit(1);
        }
        done += static_cast<std::size_t>(written);
    }
}

void putText(CellGrid& grid, int row, int column, const char* text) {
    for (int i = 0; text[i] != '\0'; ++i) {
        grid.codes[static_cast<std::size_t>((row - 1) * gridColumns + column - 1 + i)] =
            static_cast<std::uint8_t>(text[i]);
    }
}

// The time to the seconds rounded to the nearest (the hour not wrapped) and
// the date, as the menu shows them.
void putClock(CellGrid& grid, const timespec& now) {
    tm local{};
    localtime_r(&now.tv_sec, &local);
    int seconds = local.tm_sec + (now.tv_nsec >= halfSecondNanoseconds ? 1 : 0);
    int minutes = local.tm_min + seconds / 60;
    const int hours = local.tm_hour + minutes / 60;
    seconds %= 60;
    minutes %= 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
    putText(grid, clockRow, clockTimeColumn, text);
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900);
    putText(grid, clockRow, clockDateColumn, text);
}

timespec realNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

// Until a key comes, the clock's text is redrawn whenever it changes: at
// every half second.
void waitWithClock(CellGrid& grid, FloorPainter& painter, std::string& frame) {
    for (;;) {
        const timespec now = realNow();
        const long left = halfSecondNanoseconds - now.tv_nsec % halfSecondNanoseconds;
        pollfd keys{STDIN_FILENO, POLLIN, 0};
        if (poll(&keys, 1, static_cast<int>(left / 1'000'000 + 1)) != 0) {
            return;
        }
        putClock(grid, realNow());
        frame.clear();
        painter.paint(grid, frame);
        if (!frame.empty()) {
            writeFrame(frame);
        }
    }
}

void pauseFor(int milliseconds) {
    timespec length{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1'000'000};
    while (nanosleep(&length, &length) != 0) {
    }
}

}  // namespace

int main() {
    termios saved{};
    const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios raw = saved;
        cfmakeraw(&raw);
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    FloorPainter painter;
    std::string frame;
    frame.reserve(8192);
    for (std::size_t i = 0; i < floorStepCount; ++i) {
        const FloorStep& step = floorSteps[i];
        takeKeys(step.keysBefore);
        CellGrid grid = gridOf(step);
        if (step.showsClock) {
            putClock(grid, realNow());
        }
        frame.clear();
        if (i == 0) {
            painter.start(frame);
        }
        painter.paint(grid, frame);
        const bool last = i + 1 == floorStepCount;
        if (last && keysAfterLastStep == 0) {
            FloorPainter::finish(frame);
        }
        writeFrame(frame);
        if (step.pauseMilliseconds > 0) {
            pauseFor(step.pauseMilliseconds);
        } else if (step.showsClock) {
            waitWithClock(grid, painter, frame);
        }
    }
    if (keysAfterLastStep > 0) {
        takeKeys(keysAfterLastStep);
        frame.clear();
        FloorPainter::finish(frame);
        writeFrame(frame);
    }
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    }
    return 0;
}
