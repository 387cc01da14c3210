#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace render {

class FontLibrary;
class FontFace;

// Sets a label's text in its rectangle: rich-text runs, words wrapped at the rectangle's
// width (a word longer than a line is broken), lines spaced by the font's line height times
// lineSpacing, the block placed by the alignment. Text that does not fit below runs over the
// rectangle rather than vanishing. Units are whatever the rectangle is in (screen pixels or
// canvas units); `size` is the font size in those units.
class TextLayout {
public:
    struct Style {
        float size = 14;
        float unitScale = 1;  // units per point of a <size=N> tag (the label's pixels per canvas unit)
        engine::Color color = engine::Color::white();
        engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
        engine::FontStyle fontStyle = engine::FontStyle::Normal;
        float lineSpacing = 1;
        bool richText = true;
        bool snapToPixels = false;  // screen text: baselines on whole pixels, crisper
        bool ellipsis = false;      // one line, cut short with "â¦" where it would run over
    };
    struct Quad {
        float x0, y0, x1, y1;  // y up; (x0, y0) lower left
        float u0, v0, u1, v1;  // atlas coordinates, v0 at the top edge
        float slant;           // italics: how far the top edge leans right
        engine::Color color;
        FontFace* face;  // whose atlas the letter is in
    };
    struct Result {
        std::vector<Quad> quads;
        float width = 0, height = 0;         // of the laid-out block
        engine::Vector2 caret;               // where typing would continue (at the baseline)
        float caretHeight = 0;
        int lineCount = 0;
    };

    explicit TextLayout(FontLibrary& fonts) : fonts_(fonts) {}
    Result Layout(std::string_view text, const engine::Rect& rect, const Style& style);

    // UTF-8 to code points; bytes that are not UTF-8 become U+FFFD.
    static std::vector<std::uint32_t> Decode(std::string_view utf8);

private:
    FontLibrary& fonts_;
};

}  // namespace render
