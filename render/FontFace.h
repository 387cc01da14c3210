#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace render {

// One typeface read with stb_truetype. Glyphs are rendered on first use as signed distance
// fields into a shared grey atlas, so one picture of each letter stays sharp at every size
// (the shader draws the edge where the distance crosses one half). Measures are in "bake
// units": pixels of a letter drawn at kBakeSize; scale by size / kBakeSize.
class FontFace {
public:
    static constexpr float kBakeSize = 40;  // em size the glyphs are rendered at
    static constexpr int kPadding = 6;      // distance field margin around each glyph, pixels
    static constexpr int kAtlasSize = 2048;

    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;  // in the atlas; zero size for blanks
        float xOffset = 0, yOffset = 0;           // of the bitmap's top-left from the pen, y down
        float advance = 0;
        bool inAtlas = false;
    };

    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // False, with a reason, when the file cannot be read as a font.
    bool Load(const std::string& path, std::string* error);
    bool loaded() const { return loaded_; }

    // The glyph for a character; characters the font lacks come out as '?'.
    const Glyph& Get(std::uint32_t codepoint);
    float Kerning(std::uint32_t left, std::uint32_t right);
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }   // negative: below the baseline
    float lineGap() const { return lineGap_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    // The atlas pixels (one byte each, kAtlasSize square) and the rows changed since they were
    // last taken; an empty range when nothing changed.
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    bool TakeDirtyRows(int& firstRow, int& endRow);

private:
    bool place(int width, int height, int& x, int& y);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool loaded_ = false;
    float scale_ = 1, ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    std::vector<std::uint8_t> atlas_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyFirst_ = 0, dirtyEnd_ = 0;
    bool fullWarned_ = false;
};

}  // namespace render
