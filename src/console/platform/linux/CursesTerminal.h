#pragma once
// The display: copies the program's 80 x 25 screen image to ncurses when the
// program is about to wait, or shows a notice while the terminal is too small.
#include <map>

#include "console/platform/Terminal.h"

namespace varno {

constexpr const char* tooSmallNotice = "VARNO needs a terminal of at least 80 columns and 25 rows";

class CursesTerminal : public Terminal {
  public:
    // Draws on the ncurses screen already set up. With unicode false (a
    // locale that is not UTF-8) only the ASCII characters are shown as they are.
    explicit CursesTerminal(bool unicode);

    // Copies the cells that changed since the last image and places the
    // cursor; ncurses then sends only what differs on the terminal.
    void present(const ScreenImage& image) override;
    // The terminal changed its size: asks the terminal for the new size,
    // then shows the whole screen again, or the notice while it is smaller
    // than 80 x 25. The image is kept meanwhile.
    void resized();
    // False while the too-small notice shows.
    bool showsScreen() const { return fits_; }

  private:
    // The whole screen again at the size ncurses knows, or the notice.
    void redraw();
    void drawImage(bool everything);
    void drawNotice();
    short pairFor(int foreground, int background);

    bool unicode_;
    bool colours_;
    // Whether ncurses' pair 0 has the plain colours (see ColourStyle.h).
    bool plainPairZero_ = false;
    bool fits_ = false;
    bool drawn_ = false;
    ScreenImage image_;
    ScreenImage shown_;
    std::map<int, short> pairs_;
};

}  // namespace varno
