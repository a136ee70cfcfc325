#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "console/PrintSink.h"
#include "console/ScreenModel.h"
#include "platform/Platform.h"

namespace varno {

enum class Channel { Screen, Printer };
// What follows a print item: nothing, the next print zone, or a line end.
enum class Separator { Semicolon, Comma, Newline };
enum class EntryKind { Text, Number };

// Width of a print zone; zones start at columns 1, 15, 29, 43 and 57.
constexpr int printZoneWidth = 14;
// Line width of both the screen and the printer.
constexpr int lineWidth = 80;
// Durations of tones are counted in ticks of the PC timer, 18.2 a second.
constexpr double clockTicksPerSecond = 18.2;

constexpr const char* redoMessage = "Redo from start";

// The text console: the one way the program reaches the screen, the printer,
// the keyboard, the speaker and the clock.
class Console {
  public:
    explicit Console(Platform& platform);

    // ---- Output ----
    void printText(Channel channel, std::string_view text, Separator separator);
    void printNumber(Channel channel, double value, Separator separator);
    void printMasked(Channel channel, std::string_view mask, double value, Separator separator);
    // The same on the screen.
    void printText(std::string_view text, Separator separator) {
        printText(Channel::Screen, text, separator);
    }
    void printNumber(double value, Separator separator) {
        printNumber(Channel::Screen, value, separator);
    }
    void printMasked(std::string_view mask, double value, Separator separator) {
        printMasked(Channel::Screen, mask, value, separator);
    }
    void tabTo(int column);
    void moveCursor(int row, int column) { screen_.moveCursor(row, column); }
    void setColours(int foreground, int background) { screen_.setColours(foreground, background); }
    void clearScreen() { screen_.clearScreen(); }
    // Waits for a playing tone to end, then rings the bell.
    void beep();
    // Waits for a playing tone to end, starts this one and returns at once.
    void tone(int frequencyHz, int clockTicks);
    // A pause with no output; keys typed meanwhile wait for the next poll. A
    // Ctrl+C typed before or during it is the break, at once.
    void pause(std::chrono::milliseconds length);

    // ---- Printed reports ----
    // The name the next printed report is known by, such as the borrower's.
    void namePrintJob(std::string_view name) { printer_.nameReport(name); }
    // The printed report is complete: the printer hands it on as one job, and
    // the next printed character starts a new one, at column 1.
    void endPrintJob();
    // The printed report under way is left unfinished: it is not printed.
    void dropPrintJob() { printer_.dropReport(); }

    // ---- Input ----
    // One line typed at the cursor, exactly as typed.
    std::string lineEntry();
    // "? ", one line, converted; asks again until the line can be taken.
    std::string promptedText();
    double promptedNumber();
    // The key text of the next waiting key (the character, or the character 0
    // and the scan code), or the empty text at once. A Ctrl+C is the break.
    std::string pollKey();
    // Shows the screen and sleeps until a key waits or the deadline passes.
    // Wait loops call it after a poll that found no key.
    void awaitKey(std::optional<SteadyTime> deadline = std::nullopt);
    // Prints the text at the position on every pass until a key is pressed;
    // returns that key.
    std::string showUntilKey(int row, int column, std::string_view text);
    std::string dateText();
    std::string timeText();
    // The steady-clock moment at which the time or date text can change next,
    // for a wait that keeps a clock on the screen current.
    SteadyTime nextClockTextChange();
    void setKeyboardFlags(std::uint8_t flags) { platform_.locks.setFlags(flags); }

    // The report of a run-time failure that nothing handled; ends the program.
    [[noreturn]] void unhandledFailureReport(std::string_view failureText,
                                             std::string_view location);

    // Hands the screen to the terminal; done whenever the program is about to wait.
    void showScreen();
    // The screen the program ends on.
    void showLastScreen();

    ScreenModel& screen() { return screen_; }
    const ScreenModel& screen() const { return screen_; }
    int printerUsedWidth() const { return printer_.usedWidth(); }

  private:
    PrintSink& sink(Channel channel);
    // One item and its separator, by the same rules on either channel.
    void printItem(Channel channel, std::string_view item, bool roomCheck, Separator separator);
    void waitForTone();
    // The next waiting key as it was typed, Ctrl+C included.
    std::optional<Key> nextKey();
    // Ctrl+C: "*Break*" where the cursor stands, one key, and the program ends.
    [[noreturn]] void breakProgram();
    // Whether the cursor moves to the next row once the key has come.
    enum class LineAfterKey { Stay, End };
    // "Hit any key to return to system" at the start of the next row; one key,
    // and the program ends with this status.
    [[noreturn]] void returnToSystem(int status, LineAfterKey lineAfterKey);
    std::string readEditedLine();
    // "? ", one line and its conversion, again after each refusal: a text or a number.
    std::variant<std::string, double> promptedEntry(EntryKind kind);

    Platform& platform_;
    ScreenModel screen_;
    ScreenSink screenSink_{screen_};
    PrinterChannel printer_;
    SteadyTime toneEndsAt_{0};
};

}  // namespace varno
