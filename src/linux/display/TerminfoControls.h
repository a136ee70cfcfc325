#pragma once
// The strings of the terminal's description that frames are written with,
// from its description, in the colours of its colour model.
#include "terminal/ColourStyle.h"
#include "terminal/FrameWriter.h"
#include "terminal/TerminalDescription.h"

namespace varno {

// The colour model of the description (colors#, RGB, setaf, setab, ncv) and
// of the environment (COLORTERM, NO_COLOR).
ColourModel terminfoColourModel(const TerminalDescription& description);

// The controls of this terminal (the description must place the cursor).
// A look's colours are text-mode colours: the strings sent for each are
// those of its terminal colour in `model`.
TerminalControls terminfoControls(const TerminalDescription& description, ColourModel model);

}  // namespace varno
