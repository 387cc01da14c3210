/*
 * Reads a typeface with stb_truetype and turns its letters into distance field bitmaps, one at a
 * time as they are asked for. Load must succeed first: it sets the scale that every later measure
 * is multiplied by and empties the atlas. Get then renders a letter, has place find room for it,
 * copies the pixels in and widens the range of changed rows, which TakeDirtyRows hands over and
 * clears. Glyphs stay cached by character, so a letter is rendered once.
 */
#include "render/FontFace.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

#include "engine/core/Debug.h"

namespace render {

// The font info points into the bytes of `file` rather than copying them, so the two live together
// and `file` must not change while the font is in use.
struct FontFace::Impl {
    std::vector<unsigned char> file;
    stbtt_fontinfo info{};
};

FontFace::FontFace() : impl_(std::make_unique<Impl>()) {}
FontFace::~FontFace() = default;

bool FontFace::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open font " + path;
        return false;
    }
    impl_->file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const unsigned char* data = impl_->file.data();
    // An empty file never reaches stb_truetype: offset -1 takes the same error path as an unknown
    // format.
    int offset = impl_->file.empty() ? -1 : stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, data, offset)) {
        if (error) *error = "not a font we can read: " + path;
        return false;
    }
    // Font units to pixels: with 2048 units to the em the scale is 40 / 2048, about 0.0195.
    scale_ = stbtt_ScaleForMappingEmToPixels(&impl_->info, kBakeSize);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&impl_->info, &a, &d, &g);
    ascent_ = static_cast<float>(a) * scale_;
    descent_ = static_cast<float>(d) * scale_;
    lineGap_ = static_cast<float>(g) * scale_;
    atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    glyphs_.clear();
    loaded_ = true;
    return true;
}

// Packs bitmaps in rows from the top, leaving one pixel between neighbours. A 30 wide, 40 high
// letter at (0, 0) puts the next at x 31 and the next row at y 41, if nothing in the row is
// taller. On false, x and y are left as they were.
bool FontFace::place(int width, int height, int& x, int& y) {
    if (shelfX_ + width > kAtlasSize) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height > kAtlasSize || width > kAtlasSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += width + 1;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

const FontFace::Glyph& FontFace::Get(std::uint32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    // The entry is made before rendering, so failures are cached too. References into an
    // unordered_map survive the insertion that Get('?') may make below.
    Glyph& g = glyphs_[codepoint];
    if (!loaded_) return g;
    int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
    // Index 0 means the font lacks the character. The '?' itself is exempt, or this would call
    // itself without end; the copy shares the atlas place of '?'.
    if (index == 0 && codepoint != '?' && codepoint > 32) {
        g = Get('?');
        return glyphs_[codepoint];
    }
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale_;

    int w = 0, h = 0, xo = 0, yo = 0;
    // The edge has value 128 and each pixel of distance changes it by 128 / 6, about 21.3, so the
    // field fades to 0 just at the padding's outer border.
    unsigned char* sdf = stbtt_GetGlyphSDF(&impl_->info, scale_, index, kPadding, 128, 128.0f / kPadding, &w, &h, &xo, &yo);
    if (!sdf) return g;  // a blank, such as the space
    int x = 0, y = 0;
    if (place(w, h, x, y)) {
        for (int row = 0; row < h; ++row)
            std::copy_n(sdf + row * w, w, atlas_.begin() + static_cast<std::ptrdiff_t>((y + row) * kAtlasSize + x));
        g.x = x;
        g.y = y;
        g.width = w;
        g.height = h;
        g.xOffset = static_cast<float>(xo);
        g.yOffset = static_cast<float>(yo);
        g.inAtlas = true;
        // One range covers all changes: rows 0 to 40 and 82 to 120 become 0 to 120.
        if (dirtyEnd_ <= dirtyFirst_) {
            dirtyFirst_ = y;
            dirtyEnd_ = y + h;
        } else {
            dirtyFirst_ = std::min(dirtyFirst_, y);
            dirtyEnd_ = std::max(dirtyEnd_, y + h);
        }
    } else if (!fullWarned_) {
        // The glyph keeps its advance with inAtlas false, so the text around it still spaces
        // correctly.
        fullWarned_ = true;
        engine::Debug::LogWarning("font atlas full: some letters are not drawn");
    }
    stbtt_FreeSDF(sdf, nullptr);
    return g;
}

float FontFace::Kerning(std::uint32_t left, std::uint32_t right) {
    if (!loaded_) return 0;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right))) *
           scale_;
}

bool FontFace::TakeDirtyRows(int& firstRow, int& endRow) {
    if (dirtyEnd_ <= dirtyFirst_) return false;
    firstRow = dirtyFirst_;
    endRow = dirtyEnd_;
    dirtyFirst_ = dirtyEnd_ = 0;
    return true;
}

}  // namespace render
