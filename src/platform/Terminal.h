#pragma once
#include "platform/ScreenImage.h"

namespace varno {

// The display. The console hands it the whole screen whenever the program is
// about to wait; it never sees individual characters.
class Terminal {
  public:
    virtual ~Terminal() = default;
    virtual void present(const ScreenImage& image) = 0;
    // The last image before the program ends: a display may send it with
    // what it sends at the end.
    virtual void presentLast(const ScreenImage& image) { present(image); }
};

}  // namespace varno
