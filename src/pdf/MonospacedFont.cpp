/*
 * Asks fontconfig for the closest regular, scalable face, then accepts it only if it is of one
 * width and has a file and a character set. The accepted font keeps its own copies of the names
 * and a reference to the character set, so it outlives the match it came from, and hasCharacter
 * answers without another search.
 */
#include "pdf/MonospacedFont.h"

#include <fontconfig/fontconfig.h>

#include "pdf/PdfError.h"

namespace varno::pdf {

namespace {

constexpr const char* genericMonospace = "monospace";

const FcChar8* fcText(const char* text) {
    return reinterpret_cast<const FcChar8*>(text);
}

// Copies the first value, because the string belongs to the pattern and goes with it. A missing
// value gives an empty string.
std::string patternText(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch) {
        return {};
    }
    return reinterpret_cast<const char*>(value);
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

}  // namespace

// FcCharSetCopy takes a reference to the set and the destructor gives it back. Copying is deleted
// because a second destructor would give back a reference never taken; copies of a MonospacedFont
// share one object instead.
struct MonospacedFont::Characters {
    explicit Characters(FcCharSet* set) : set(FcCharSetCopy(set)) {}
    ~Characters() { FcCharSetDestroy(set); }
    Characters(const Characters&) = delete;
    Characters& operator=(const Characters&) = delete;
    FcCharSet* set;
};

MonospacedFont MonospacedFont::find(std::string_view family) {
    if (FcInit() == FcFalse) {
        throw PdfError("fontconfig cannot be started, so no font can be found");
    }
    const std::string familyName(family);
    // No spacing is asked for: a match would then carry the spacing asked
    // for instead of the font's own, which is the one to check.
    Pattern wanted(FcPatternCreate());
    // Order is preference: the family asked for comes first, the generic one is the fallback.
    FcPatternAddString(wanted.get(), FC_FAMILY, fcText(familyName.c_str()));
    FcPatternAddString(wanted.get(), FC_FAMILY, fcText(genericMonospace));
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(wanted.get(), FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been made on the pattern, the configuration's
    // rules before the defaults.
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());

    FcResult result = FcResultNoMatch;
    const Pattern found(FcFontMatch(nullptr, wanted.get(), &result));
    const std::string install = "; install the Debian package fonts-dejavu-core";
    if (!found) {
        throw PdfError("no font found for \"" + familyName + "\"" + install);
    }
    MonospacedFont font;
    font.family_ = patternText(found.get(), FC_FAMILY);
    font.file_ = patternText(found.get(), FC_FILE);
    // A font that states no spacing leaves this value unchanged and is therefore refused.
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(found.get(), FC_SPACING, 0, &spacing);
    if (spacing != FC_MONO && spacing != FC_CHARCELL) {
        throw PdfError("no monospaced font found for \"" + familyName + "\" (fontconfig offers \"" +
                       font.family_ + "\", whose characters differ in width)" + install);
    }
    // This pointer is only borrowed from the match; Characters takes its own reference before the
    // match is freed.
    FcCharSet* characters = nullptr;
    if (font.file_.empty() ||
        FcPatternGetCharSet(found.get(), FC_CHARSET, 0, &characters) != FcResultMatch) {
        throw PdfError("the font \"" + font.family_ + "\" found for \"" + familyName +
                       "\" has no file or no characters" + install);
    }
    FcPatternGetInteger(found.get(), FC_INDEX, 0, &font.faceIndex_);
    font.characters_ = std::make_shared<const Characters>(characters);
    return font;
}

bool MonospacedFont::hasCharacter(char32_t character) const {
    return FcCharSetHasChar(characters_->set, character) == FcTrue;
}

}  // namespace varno::pdf
