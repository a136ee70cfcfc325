#pragma once
// The monospaced font a report is printed in, found through fontconfig.
#include <memory>
#include <string>
#include <string_view>

namespace varno::pdf {

// The family the reports are printed in (Debian: fonts-dejavu-core): it has
// every character of code page 437.
inline constexpr std::string_view reportFontFamily = "DejaVu Sans Mono";

class MonospacedFont {
  public:
    // The regular face of `family`, or else of the system's "monospace"
    // font. Throws PdfError when fontconfig finds no font, or only one whose
    // characters are not all of one width.
    static MonospacedFont find(std::string_view family);

    const std::string& family() const { return family_; }
    const std::string& file() const { return file_; }
    // The face's index in its file (a collection holds several).
    int faceIndex() const { return faceIndex_; }
    // Whether the font has a glyph of its own for `character`.
    bool hasCharacter(char32_t character) const;

  private:
    struct Characters;

    std::string family_;
    std::string file_;
    int faceIndex_ = 0;
    std::shared_ptr<const Characters> characters_;
};

}  // namespace varno::pdf
