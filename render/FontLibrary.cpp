/*
 * Loads the two faces and picks between them; Load must run before Face, which dereferences
 * regular_ even when bold was asked for but is missing.
 */
#include "render/FontLibrary.h"

#include <cstdlib>

namespace render {

std::string FontLibrary::FontFolder() {
    const char* dir = std::getenv("GRAVELMAW_FONT_DIR");
    // A variable set to nothing counts as unset.
    return dir && *dir ? dir : "/usr/share/fonts/truetype/dejavu";
}

bool FontLibrary::Load(std::string* error) {
    regular_ = std::make_unique<FontFace>();
    if (!regular_->Load(FontFolder() + "/DejaVuSans.ttf", error)) return false;
    bold_ = std::make_unique<FontFace>();
    if (!bold_->Load(FontFolder() + "/DejaVuSans-Bold.ttf", nullptr)) bold_.reset();  // the regular face will do
    return true;
}

FontFace& FontLibrary::Face(bool bold) { return bold && bold_ ? *bold_ : *regular_; }

}  // namespace render
