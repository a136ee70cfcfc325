#pragma once
// What cairo and fontconfig keep between documents: cairo's font caches and
// fontconfig's configuration, loaded again by the next document that needs
// them.
namespace varno::pdf {

// Frees them, so that nothing of theirs is left when the program ends (a
// leak checker counts fontconfig's configuration otherwise). Only while no
// cairo object is alive, that is between documents.
void releaseFontCaches();

}  // namespace varno::pdf
