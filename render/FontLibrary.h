#pragma once
#include <memory>
#include <string>

#include "render/FontFace.h"

namespace render {

// The typefaces the interface is written in: DejaVu Sans and its bold cut (Debian's
// fonts-dejavu-core). Italics are drawn slanted. The folder can be moved with
// GRAVELMAW_FONT_DIR.
class FontLibrary {
public:
    // False when not even the regular face could be read.
    bool Load(std::string* error);
    FontFace& Face(bool bold);
    static std::string FontFolder();

private:
    std::unique_ptr<FontFace> regular_, bold_;
};

}  // namespace render
