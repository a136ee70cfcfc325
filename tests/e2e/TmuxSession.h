#pragma once
// A private tmux server with one pane: keys in through send-keys, the screen
// out through capture-pane. The server is killed when the session ends.
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace varno::e2e {

struct TerminalSize {
    int columns = 80;
    int rows = 25;
};

// A character of the pane and the style tmux shows it in, as SGR numbers
// (39 and 49: the terminal's own colours).
// A cell of the pane with its colours as SGR gives them: "32", "92",
// "38;5;34", "38;2;0;170;0" ("39" and "49": the terminal's own).
struct StyledCell {
    char glyph = ' ';
    std::string foreground = "39";
    std::string background = "49";
    bool bold = false;
};

class TmuxSession {
  public:
    // Starts the server (its own socket, no configuration file, no status
    // line, no escape delay, the pane kept when its program ends) with a pane
    // of `size` whose TERM is `term`, running the shell command line.
    // With `recordTo`, every byte the pane's programs write is appended to
    // that file too, from the first.
    TmuxSession(const std::string& shellCommand, TerminalSize size, const std::string& term,
                const std::string& recordTo = {});
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Types the text as it stands.
    void typeText(std::string_view text);
    // Presses one key by its tmux name: Enter, Escape, BSpace, DC, IC, Home,
    // End, Left, C-Left, F1, C-c ...
    void pressKey(std::string_view keyName);
    // The pane's rows, trailing blanks kept (with colours: the escape sequences too).
    std::vector<std::string> capture(bool colours = false);
    // The pane's cells row by row, read from capture-pane -e; a row ends
    // with its last character that is not a blank in the terminal's own
    // colours.
    std::vector<std::vector<StyledCell>> captureStyled();
    // A tmux format of the pane, such as "#{alternate_on}".
    std::string format(std::string_view text);
    void resize(TerminalSize size);
    // The process the pane runs.
    pid_t panePid();

  private:
    std::string tmux(std::vector<std::string> arguments);

    std::string socket_;
    std::string socketPath_;
};

}  // namespace varno::e2e
