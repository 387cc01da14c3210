/*
 * Turns a label's text into positioned letter quads and draws nothing itself. Layout splits the
 * text into runs, flattens these into one array of letters, each with its own face, size and
 * colour, and works out the advances. Lines are index ranges into that array, so wrapping moves no
 * letters. The block's height is summed next, because alignment needs it before the first baseline
 * can be placed; only then are quads made, from the top line down. Font measures are kept at the
 * baked size and scaled by size / kBakeSize where they are used.
 */
#include "render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RichText.h"
#include "render/FontLibrary.h"

namespace render {

using engine::TextAnchor;

namespace {

// One character to set, with the look of its run.
struct Letter {
    std::uint32_t code;
    FontFace* face;
    float size;
    engine::Color color;
    bool italic;
    float advance = 0;  // at its size, kerning with the next letter included
};

struct Line {
    size_t begin = 0, end = 0;  // letters [begin, end)
    float width = 0;
    float size = 0;             // the largest letter on the line
};

bool isSpace(std::uint32_t c) { return c == ' ' || c == '\t'; }

// One line that fits `maxWidth`: line breaks become spaces, and a line too wide loses letters
// from its end (and the spaces before them) to make room for an ellipsis.
void shortenToFit(std::vector<Letter>& letters, float maxWidth) {
    // The advances must be known by now. A line break comes in with an advance of 0 and is given
    // that of a space, or the words on both sides would run together.
    float width = 0;
    for (Letter& l : letters) {
        if (l.code == '\n') {
            l.code = ' ';
            l.advance = l.face->Get(' ').advance * l.size / FontFace::kBakeSize;
        }
        width += l.advance;
    }
    // The 0.01 forgives rounding in the sum, so text exactly as wide as its box is left whole.
    if (width <= maxWidth + 0.01f || letters.empty()) return;
    // The ellipsis takes the look of the last letter of the whole text, even when that letter is
    // cut away.
    Letter dots = letters.back();
    dots.code = 0x2026;
    dots.advance = dots.face->Get(dots.code).advance * dots.size / FontFace::kBakeSize;
    // With letters and dots 10 wide and room for 50, "abc def" loses f, e and d, after which 40 +
    // 10 fits; the space still goes, leaving "abc" and the dots. In a box too narrow even for the
    // dots, they remain alone.
    while (!letters.empty() && (width + dots.advance > maxWidth + 0.01f || isSpace(letters.back().code))) {
        width -= letters.back().advance;
        letters.pop_back();
    }
    letters.push_back(dots);
}

// Both rely on the anchors being numbered row by row from the upper left: 5 gives column 2 and row
// 1, the middle right.
int column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

}  // namespace

// The lead byte tells how many bytes follow, and each of those adds six bits. A refused sequence
// costs one U+FFFD and one byte, so reading resumes at the very next byte and a good letter there
// is not lost.
std::vector<std::uint32_t> TextLayout::Decode(std::string_view s) {
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        // A sequence cut off by the end of the text is refused before its bytes are read: in a
        // text of 3 bytes, a lead byte wanting 2 more passes at index 0 but not at 1.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's own bits, 5, 4 or 3 of them for 1, 2 or 3 following
        // bytes. E2 82 AC gives 2, then 0x82, then 0x20AC.
        std::uint32_t code = extra == 0 ? c : c & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((n & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            code = (code << 6) | (n & 0x3f);
        }
        if (!ok || code > 0x10ffff) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

TextLayout::Result TextLayout::Layout(std::string_view text, const engine::Rect& rect, const Style& style) {
    Result result;
    const bool styleBold = style.fontStyle == engine::FontStyle::Bold || style.fontStyle == engine::FontStyle::BoldAndItalic;
    const bool styleItalic =
        style.fontStyle == engine::FontStyle::Italic || style.fontStyle == engine::FontStyle::BoldAndItalic;

    // Letters with their looks.
    std::vector<engine::RichText::Run> runs;
    if (style.richText)
        runs = engine::RichText::Parse(text);
    else
        runs.push_back({std::string(text), std::nullopt, false, false, std::nullopt});
    std::vector<Letter> letters;
    const float baseSize = style.size;
    for (const auto& run : runs) {
        FontFace* face = &fonts_.Face(styleBold || run.bold);
        // A size tag counts in points and is scaled here, while style.size is already in the
        // rectangle's units: a tag of 20 at a scale of 1.5 gives 30.
        float size = run.size ? static_cast<float>(*run.size) * style.unitScale : baseSize;
        // A colour tag replaces the label's colour; the label's (and its groups') fading still counts.
        engine::Color color = run.color.value_or(style.color);
        if (run.color) color.a = run.color->a * style.color.a;
        // Without carriage returns, a pair of return and line feed makes one break.
        for (std::uint32_t code : Decode(run.text))
            if (code != '\r') letters.push_back({code, face, size, color, styleItalic || run.italic});
    }
    for (size_t i = 0; i < letters.size(); ++i) {
        Letter& l = letters[i];
        if (l.code == '\n') continue;
        float k = l.size / FontFace::kBakeSize;
        l.advance = l.face->Get(l.code).advance * k;
        if (i + 1 < letters.size() && letters[i + 1].face == l.face) l.advance += l.face->Kerning(l.code, letters[i + 1].code) * k;
    }

    // Has to run after the advances are set and before lines are made. It leaves no line breaks,
    // and maxWidth is then out of reach, so everything lands on one line.
    if (style.ellipsis && rect.width > 0) shortenToFit(letters, rect.width);

    // Lines: break at the last space that fits, or inside a word too long for a line.
    std::vector<Line> lines;
    const float maxWidth = rect.width > 0 && !style.ellipsis ? rect.width : 1e30f;
    Line line;
    size_t lastSpace = SIZE_MAX;
    // Closes the line at `end` and opens the next at `nextBegin`; a letter between the two belongs
    // to neither, which is how a line break disappears. A line without letters takes the base
    // size, so a blank line still has height.
    auto finish = [&](size_t end, size_t nextBegin) {
        line.end = end;
        line.width = 0;
        for (size_t k = line.begin; k < end; ++k) line.width += letters[k].advance;
        // A space at a break is not part of either line.
        while (line.end > line.begin && isSpace(letters[line.end - 1].code)) line.width -= letters[--line.end].advance;
        if (line.size == 0) line.size = baseSize;
        lines.push_back(line);
        line = Line{};
        line.begin = nextBegin;
        lastSpace = SIZE_MAX;
    };
    float pen = 0;
    for (size_t i = 0; i < letters.size(); ++i) {
        const Letter& l = letters[i];
        if (l.code == '\n') {
            finish(i, i + 1);
            pen = 0;
            continue;
        }
        if (isSpace(l.code)) lastSpace = i;
        // Spaces never cause a wrap; they may hang over and are trimmed by finish. The test on
        // line.begin keeps a letter wider than the line from leaving an empty line before it. With
        // letters 10 wide and room for 50, "ab cdef" overflows at e: the line ends at index 2, the
        // next begins at 3, and pen is summed again over c and d to 20 before e is added.
        if (!isSpace(l.code) && pen + l.advance > maxWidth + 0.01f && i > line.begin) {
            size_t breakAt = lastSpace != SIZE_MAX ? lastSpace : i;
            size_t next = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
            finish(breakAt, next);
            pen = 0;
            for (size_t k = line.begin; k < i; ++k) {
                pen += letters[k].advance;
                line.size = std::max(line.size, letters[k].size);
            }
        }
        pen += l.advance;
        line.size = std::max(line.size, l.size);
    }
    // Runs for empty text too, so there is at least one line and a place for the caret.
    finish(letters.size(), letters.size());

    // The block, then each line in it.
    const FontFace& regular = fonts_.Face(false);
    // Measured on the regular face whatever the line holds, so bold words do not change the
    // spacing.
    auto lineHeight = [&](const Line& ln) { return regular.lineHeight() * ln.size / FontFace::kBakeSize * style.lineSpacing; };
    float blockHeight = 0, blockWidth = 0;
    for (const Line& ln : lines) {
        blockHeight += lineHeight(ln);
        blockWidth = std::max(blockWidth, ln.width);
    }
    float top = rect.yMax();
    // y points up: a block 40 high in a rectangle from 0 to 100 starts at 70 and ends at 30.
    if (row(style.alignment) == 1) top = rect.yMax() - (rect.height - blockHeight) * 0.5f;
    if (row(style.alignment) == 2) top = rect.y + blockHeight;

    for (const Line& ln : lines) {
        const float k = ln.size / FontFace::kBakeSize;
        // Extra spacing is shared above and below the letters.
        float baseline = top - regular.ascent() * k - (lineHeight(ln) - regular.lineHeight() * k) * 0.5f;
        float x = rect.x;
        if (column(style.alignment) == 1) x = rect.x + (rect.width - ln.width) * 0.5f;
        if (column(style.alignment) == 2) x = rect.xMax() - ln.width;
        if (style.snapToPixels) {
            baseline = std::round(baseline);
            x = std::round(x);
        }
        for (size_t i = ln.begin; i < ln.end; ++i) {
            const Letter& l = letters[i];
            const FontFace::Glyph& g = l.face->Get(l.code);
            // A glyph without a picture in the atlas makes no quad but still moves x on.
            if (g.inAtlas) {
                const float s = l.size / FontFace::kBakeSize;
                const float inv = 1.0f / FontFace::kAtlasSize;
                Quad q;
                q.x0 = x + g.xOffset * s;
                q.x1 = q.x0 + static_cast<float>(g.width) * s;
                // yOffset counts downwards from the baseline, so it is negative for a top edge
                // above it.
                q.y1 = baseline - g.yOffset * s;
                q.y0 = q.y1 - static_cast<float>(g.height) * s;
                q.u0 = static_cast<float>(g.x) * inv;
                q.v0 = static_cast<float>(g.y) * inv;
                q.u1 = static_cast<float>(g.x + g.width) * inv;
                q.v1 = static_cast<float>(g.y + g.height) * inv;
                q.slant = l.italic ? (q.y1 - q.y0) * 0.2f : 0;
                q.color = l.color;
                q.face = l.face;
                result.quads.push_back(q);
            }
            x += l.advance;
        }
        // Each line overwrites this, so the end of the last line is what remains.
        result.caret = {x, baseline};
        result.caretHeight = regular.ascent() * k;
        top -= lineHeight(ln);
    }
    result.width = blockWidth;
    result.height = blockHeight;
    result.lineCount = static_cast<int>(lines.size());
    return result;
}

}  // namespace render
