/*
 * Draws the interface from a list of entries: world canvases through the camera's matrix, screen
 * canvases in pixels. drawEntry tints a graphic and hands it to drawImage or drawText, which fill
 * one shared batch. DrawScreenCanvases first notes what is hovered, focused and being typed in,
 * and the methods below it read that. The caret is placed while its text is drawn but painted
 * after the entries. Because the batch draws late, GL state has to be set before a flush and
 * changed back only after it.
 */
#include "render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "render/FontLibrary.h"
#include "render/GlHeaders.h"
#include "render/ImageFill.h"
#include "render/TextureCache.h"

namespace render {

using engine::Color;
using engine::Rect;
using engine::Vector2;

namespace {

// How far an element is scaled by its own and its parents' transforms below the canvas.
float scaleBelowCanvas(const engine::GameObject& o, const engine::Canvas* canvas) {
    // Only the y scales are multiplied, without their sign, since the result sizes letters: 0.5
    // inside 2 gives 1, and a mirrored element keeps a positive size. The canvas's own scale is
    // left out; without a canvas the walk goes up to the root.
    float s = 1;
    for (const engine::Transform* t = &o.transform(); t && (!canvas || &t->gameObject() != &canvas->gameObject());
         t = t->parent())
        s *= std::fabs(t->localScale().y);
    return s;
}

// Tints of a widget's target graphic in its states.
constexpr float kHover = 0.88f, kPressed = 0.7f, kDisabled = 0.78f;

}  // namespace

bool UiRenderer::Init(std::string* error) { return batch_.Init(error); }

// Each face gets one texture, made at first use and found again by the face's address, so a face
// must not move while its texture is kept. Later calls send only the rows that changed.
unsigned UiRenderer::atlasTexture(FontFace& face) {
    unsigned& tex = atlases_[&face];
    if (!tex) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontFace::kAtlasSize, FontFace::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     face.atlas().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The whole atlas has just gone up, so the waiting rows are taken and dropped; the next
        // call would otherwise send them again.
        int first = 0, end = 0;
        face.TakeDirtyRows(first, end);
        return tex;
    }
    int first = 0, end = 0;
    if (face.TakeDirtyRows(first, end)) {
        // Letters met for the first time: send the rows they were added to.
        batch_.Flush();
        // Bound after the flush, not before: flushing may bind the batch's own texture instead,
        // and the rows would then land in the wrong one.
        glBindTexture(GL_TEXTURE_2D, tex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // `end` is one past the last row. At one byte a pixel, row `first` begins first *
        // kAtlasSize bytes in.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, FontFace::kAtlasSize, end - first, GL_RED, GL_UNSIGNED_BYTE,
                        face.atlas().data() + static_cast<size_t>(first) * FontFace::kAtlasSize);
    }
    return tex;
}

Color UiRenderer::tinted(const engine::Graphic& g, float groupAlpha) const {
    Color c = g.color;
    c.a *= groupAlpha;
    auto* widget = g.gameObject().GetComponent<engine::Selectable>();
    // Only the graphic a widget names as its target shows the widget's state; the rest keep their
    // colour, faded by the group.
    if (!widget || widget->targetGraphic.get() != &g) return c;
    float k = 1;
    if (!widget->IsInteractable()) {
        // Being disabled wins over being hovered. Half of the remaining alpha goes as well: a
        // graphic at 0.8 in a group at 0.5 ends at 0.2.
        k = kDisabled;
        c.a *= 0.5f;
    } else if (widget == hovered_) {
        k = pointerHeld_ ? kPressed : kHover;
    }
    c.r *= k;
    c.g *= k;
    c.b *= k;
    return c;
}

void UiRenderer::drawRect(const Rect& r, const Color& c) {
    batch_.SetPlain();
    batch_.Quad(r.x, r.y, r.xMax(), r.yMax(), 0, 0, 1, 1, c);
}

void UiRenderer::drawImage(const engine::Image& image, const Rect& area, const Color& c) {
    Rect r = area;
    // The zero tests guard the divisions. A square picture in a 200 by 100 rectangle (2 > 1)
    // becomes 100 wide and moves 50 to the right to stay centred; in a rectangle too tall for it,
    // the height shrinks instead.
    if (image.preserveAspect && image.sprite && image.sprite->width() > 0 && image.sprite->height() > 0 && r.height > 0) {
        float aspect = static_cast<float>(image.sprite->width()) / static_cast<float>(image.sprite->height());
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
            float h = r.width / aspect;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
    }
    // A sprite that cannot be read still takes the first way, with the white texture, and so shows
    // as plain c.
    if (image.sprite)
        batch_.SetTexture(textures_.For(image.sprite), false);
    else
        batch_.SetPlain();
    // Every type but Filled is stretched over the whole rectangle.
    if (image.type != engine::ImageType::Filled) {
        batch_.Quad(r.x, r.y, r.xMax(), r.yMax(), 0, 0, 1, 1, c);
        return;
    }
    // The triangles come in a unit square with y up and are stretched to r: (1, 1) lands on the
    // upper right corner, with texture place (1, 0).
    std::vector<Vector2> fill = ImageFill::Triangles(image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount());
    for (size_t i = 0; i + 2 < fill.size(); i += 3) {
        Vector2 p[3], uv[3];
        for (int k = 0; k < 3; ++k) {
            const Vector2& f = fill[i + static_cast<size_t>(k)];
            p[k] = {r.x + f.x * r.width, r.y + f.y * r.height};
            uv[k] = {f.x, 1 - f.y};  // pictures are stored top row first
        }
        batch_.Triangle(p, uv, c);
    }
}

void UiRenderer::drawLetters(const TextLayout::Result& laid) {
    // Letters met for the first time while laying out are sent to the card on the way.
    for (const TextLayout::Quad& q : laid.quads) {
        // Asked for each letter, yet the batch is broken only where the face changes or new atlas
        // rows turn up.
        batch_.SetTexture(atlasTexture(*q.face), true);
        batch_.Quad(q.x0, q.y0, q.x1, q.y1, q.u0, q.v0, q.u1, q.v1, q.color, q.slant);
    }
}

void UiRenderer::drawText(const engine::Text& text, const Rect& r, const Color& c, float unitScale, bool screen) {
    TextLayout::Style style;
    style.size = static_cast<float>(text.fontSize) * unitScale;
    style.unitScale = unitScale;
    style.color = c;
    style.alignment = text.alignment;
    style.fontStyle = text.fontStyle;
    style.lineSpacing = text.lineSpacing;
    style.richText = text.supportRichText;
    style.ellipsis = text.ellipsis;
    // World canvases are not laid out in pixels, so rounding there would shift lines by amounts
    // unrelated to the screen.
    style.snapToPixels = screen;
    TextLayout::Result laid = layout_.Layout(text.text, r, style);
    drawLetters(laid);
    // Only noted here; drawCaret paints it once all entries are done, so no later entry covers it.
    if (&text == caretText_) {
        // An empty text still has a line: the caret stands where its first letter would.
        caret_ = {laid.caret, laid.caretHeight > 0 ? laid.caretHeight : style.size * 0.75f, c};
        caretPlaced_ = true;
    }
}

void UiRenderer::drawEntry(const engine::CanvasOrder::Entry& e, bool screen) {
    const engine::Graphic& g = *e.graphic;
    Color c = tinted(g, e.groupAlpha);
    // A text faded out this far places no caret either.
    if (c.a <= 0.001f) return;
    const Rect& r = screen ? e.screenRect : e.rect;
    // A graphic that is neither picture nor text draws nothing.
    if (auto* image = dynamic_cast<const engine::Image*>(&g)) {
        drawImage(*image, r, c);
    } else if (auto* text = dynamic_cast<const engine::Text*>(&g)) {
        // Font sizes need the scale that the screen rectangle already carries: 14 on a canvas
        // scaled by 1.5, in an element scaled by 2, is set at 42. In the world the canvas's part
        // is 1, because the matrix holds it.
        float k = (screen ? e.canvas->ScaleFactor() : 1.0f) * scaleBelowCanvas(text->gameObject(), e.canvas);
        drawText(*text, r, c, k, screen);
    }
}

void UiRenderer::DrawWorldCanvases(const std::vector<engine::CanvasOrder::Entry>& entries, const CameraView& view) {
    // Canvases far away first, so the near ones' fading edges blend over them.
    std::vector<const engine::Canvas*> canvases;
    // Comparing with the last canvas alone is enough only while the entries of a canvas stand
    // together; one that came back later in the list would be drawn twice.
    for (const auto& e : entries)
        if (!e.canvas->isScreenSpace() && (canvases.empty() || canvases.back() != e.canvas)) canvases.push_back(e.canvas);
    if (canvases.empty()) return;
    auto distance = [&](const engine::Canvas* c) { return (c->transform().position() - view.position).sqrMagnitude(); };
    // Squared distances sort the same as real ones. A stable sort keeps canvases at equal distance
    // in the order of the entries.
    std::stable_sort(canvases.begin(), canvases.end(), [&](auto* a, auto* b) { return distance(a) > distance(b); });

    // A text left here by the last screen pass would make drawText note a caret in canvas units.
    caretText_ = nullptr;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    // The scene can still hide a canvas, but canvases write no depth: elements in one plane would
    // otherwise compete, and faded edges would block what is drawn behind them later.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const engine::Canvas* canvas : canvases) {
        batch_.Begin(view.viewProjection * ViewMath::WorldMatrix(canvas->transform()));
        for (const auto& e : entries)
            if (e.canvas == canvas) drawEntry(e, false);
        // Each canvas has its own matrix, and the last shapes must be out before the depth mask
        // changes.
        batch_.Flush();
    }
    // Left off, it would also keep a later clear from touching the depth buffer.
    glDepthMask(GL_TRUE);
}

void UiRenderer::DrawScreenCanvases(const std::vector<engine::CanvasOrder::Entry>& entries, int width, int height) {
    engine::Vector3 mouse = engine::Input::mousePosition();
    // Read once before any entry is drawn, so that tinted judges all screen graphics by the same
    // pointer.
    hovered_ = engine::EventSystem::WidgetAt({mouse.x, mouse.y});
    pointerHeld_ = engine::Input::GetMouseButton(0);
    auto* field = dynamic_cast<engine::InputField*>(engine::EventSystem::selected());
    // Null unless an active field is being typed in; no text then matches in drawText and no caret
    // appears.
    caretText_ = field && field->isFocused() && field->isActiveAndEnabled() ? field->textComponent.get() : nullptr;
    caretPlaced_ = false;
    focused_ = engine::EventSystem::selected();
    if (focused_ && !focused_->IsOperable()) focused_ = nullptr;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);
    // One unit is one pixel, with the origin at the lower left and y up, which makes a Rect's yMax
    // its top edge.
    batch_.Begin(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height)));
    for (const auto& e : entries)
        if (e.canvas->isScreenSpace()) drawEntry(e, true);
    // With the depth test off, order alone decides what lies on top, so the open list comes last.
    drawCaret();
    drawFocusFrame();
    drawOpenDropdown();
    // The batch still holds the last shapes, which need blending to be on.
    batch_.Flush();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void UiRenderer::drawCaret() {
    if (!caretPlaced_) return;
    // On for half a second, off for half a second, on real time (a paused game still types).
    double t = engine::Time::realtimeSinceStartup();
    if (std::fmod(t, 1.0) >= 0.5) return;
    // At a height of 20 the bar is 2 wide (1.6 rounded) and runs from 5 below the baseline to 19
    // above it.
    float w = std::max(1.0f, std::round(caret_.height * 0.08f));
    drawRect({std::round(caret_.at.x) + 1, caret_.at.y - caret_.height * 0.25f, w, caret_.height * 1.2f}, caret_.color);
}

void UiRenderer::drawFocusFrame() {
    if (!focused_) return;
    auto r = engine::RectTransform::ScreenRectOf(focused_->gameObject());
    engine::Canvas* canvas = focused_->gameObject().GetComponentInParent<engine::Canvas>();
    if (!r || !canvas || !canvas->rootCanvas()->isScreenSpace()) return;
    // A frame round the widget the keys act on, in the game's amber, a little outside it.
    float k = canvas->rootCanvas()->ScaleFactor();
    // At a scale of 1 the frame is 3 thick with a gap of 2, so a widget of 100 by 30 at (10, 10)
    // gets an outer edge of 110 by 40 at (5, 5).
    float t = std::max(2.0f, std::round(3 * k)), gap = std::round(2 * k);
    Rect o{r->x - gap - t, r->y - gap - t, r->width + 2 * (gap + t), r->height + 2 * (gap + t)};
    Color c{1.0f, 0.78f, 0.2f, engine::CanvasGroup::AlphaAt(focused_->gameObject())};
    drawRect({o.x, o.y, o.width, t}, c);
    drawRect({o.x, o.yMax() - t, o.width, t}, c);
    // The side bars stop short of the top and bottom ones; corners painted twice would show darker
    // in a half-faded group.
    drawRect({o.x, o.y + t, t, o.height - 2 * t}, c);
    drawRect({o.xMax() - t, o.y + t, t, o.height - 2 * t}, c);
}

void UiRenderer::drawOpenDropdown() {
    engine::Dropdown* d = engine::EventSystem::openDropdown();
    if (!d || !d->isActiveAndEnabled() || d->options.empty()) return;
    // shownTo is one past the last option shown.
    const int shownFrom = d->firstShownOption(), shownTo = shownFrom + d->shownOptionCount();
    auto first = d->OptionRect(shownFrom);
    if (!first) return;
    const engine::Text* caption = d->captionText.get();
    engine::Canvas* canvas = d->gameObject().GetComponentInParent<engine::Canvas>();
    float k = canvas ? canvas->rootCanvas()->ScaleFactor() : 1;
    Color ink = caption ? caption->color : Color(0.2f, 0.2f, 0.2f, 1);
    float alpha = engine::CanvasGroup::AlphaAt(d->gameObject());
    ink.a *= alpha;
    engine::Vector3 mouse = engine::Input::mousePosition();
    int under = d->OptionAt({mouse.x, mouse.y});
    // The pointer comes first; the highlighted option counts only when the pointer is on none and
    // the highlight has been moved.
    if (under < 0 && d->highlightMoved()) under = d->highlightedOption();

    Rect last = *d->OptionRect(shownTo - 1);
    // Options run downwards, so the first gives the top edge and the last the bottom.
    Rect list = Rect::MinMax(first->x, last.y, first->xMax(), first->yMax());
    // One pixel larger on each side than the rows painted over it, which leaves a thin border.
    drawRect({list.x - 1, list.y - 1, list.width + 2, list.height + 2}, {0.35f, 0.35f, 0.38f, 0.9f * alpha});
    for (int i = shownFrom; i < shownTo; ++i) {
        Rect row = *d->OptionRect(i);
        Color back = i == under ? Color(0.80f, 0.88f, 1.0f, alpha) : Color(0.97f, 0.97f, 0.97f, alpha);
        drawRect(row, back);
        float x = row.x + 6 * k;
        TextLayout::Style style;
        style.size = static_cast<float>(caption ? caption->fontSize : 14) * k;
        style.unitScale = k;
        style.color = ink;
        style.alignment = engine::TextAnchor::MiddleLeft;
        style.snapToPixels = true;
        // The mark is set in bold through a tag, so this style relies on richText being on by
        // default; tags in the options' own texts take effect too.
        if (i == d->value()) drawLetters(layout_.Layout("<b>\xE2\x9C\x93</b>", {x, row.y, row.height, row.height}, style));
        // Moves on whether or not the option is the chosen one, so all the texts line up.
        x += style.size;
        if (const auto& picture = d->options[static_cast<size_t>(i)].image) {
            // In a row 30 high, a picture of 60 by 40 is drawn 21 high and 31.5 wide.
            float h = row.height * 0.7f;
            float w = picture->height() > 0 ? h * static_cast<float>(picture->width()) / static_cast<float>(picture->height()) : h;
            batch_.SetTexture(textures_.For(picture), false);
            float y = row.y + (row.height - h) * 0.5f;
            // White leaves the picture its own colours; only the group's fading applies.
            batch_.Quad(x, y, x + w, y + h, 0, 0, 1, 1, {1, 1, 1, alpha});
            x += w + 6 * k;
        }
        drawLetters(layout_.Layout(d->options[static_cast<size_t>(i)].text, {x, row.y, row.xMax() - x, row.height}, style));
    }
}

}  // namespace render
