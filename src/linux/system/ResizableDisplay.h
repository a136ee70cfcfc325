#pragma once
// What the keyboard's waits ask of the display: to follow a size change of
// the terminal as soon as one wakes them, and whether the screen shows
// (keys wait behind the too-small notice).

namespace varno {

class ResizableDisplay {
  public:
    virtual ~ResizableDisplay() = default;
    // Shows the screen again, or the notice, if the terminal changed its
    // size since the display last looked; otherwise does nothing.
    virtual void followSize() = 0;
    // False while the too-small notice shows.
    virtual bool showsScreen() const = 0;
};

}  // namespace varno
