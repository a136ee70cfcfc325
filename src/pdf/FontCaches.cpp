#include "pdf/FontCaches.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace varno::pdf {

void releaseFontCaches() {
    // cairo's cached font faces hold fontconfig patterns: they go first.
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace varno::pdf
