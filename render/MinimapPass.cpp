/*
 * Draws the minimaps over the finished scene as flat coloured triangles in screen pixels. Draw
 * picks the maps that can be seen, sets the GL state once for them and hands each to drawMap,
 * which lays down frame and backdrop, then the outlines, then the blips. The drawing helpers only
 * add shapes to the shared batch_, so what reaches the card under which scissor state depends on
 * the Flush calls in drawMap, and their order matters.
 */
#include "render/MinimapPass.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "kits/minimap/MiniMap.h"
#include "kits/minimap/MiniMapOutline.h"
#include "render/GlHeaders.h"
#include "render/TextureCache.h"

namespace render {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

const Color kBackdrop{0.05f, 0.06f, 0.08f, 0.62f};
const Color kFrame{1, 1, 1, 0.45f};
const Color kEdge{0.05f, 0.05f, 0.05f, 0.9f};

// `top` blended over `under` as one colour: drawn once, it gives what drawing both would.
Color over(const Color& top, const Color& under) {
    // The colours are weighted by alpha and divided by the combined alpha, because the blend
    // function multiplies by alpha again when drawing. For the backdrop over the frame, a = 0.62 +
    // 0.45 * 0.38 = 0.791 and red = (0.031 + 0.171) / 0.791, about 0.255. At least one of the two
    // must have some alpha, or this divides by zero.
    const float a = top.a + under.a * (1 - top.a);
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}
// Has to stay below kBackdrop and kFrame: constants in one file are initialised in the order they
// are written.
const Color kBackdropOverFrame = over(kBackdrop, kFrame);

// Map coordinates (-1..1, y up) to screen pixels inside the area.
Vector2 onScreen(const Rect& area, Vector2 m) {
    // Nothing is clamped: with x = 100 and width 200, m.x = 0.5 lands at 250 and m.x = 1.5 at 350,
    // outside the area.
    const Vector2 c = area.center();
    return {c.x + m.x * area.width * 0.5f, c.y + m.y * area.height * 0.5f};
}

}  // namespace

void MinimapPass::Draw(int width, int height) {
    // Reset before looking for maps, so that a frame without any reports no dots.
    dots_ = 0;
    batch_.NewFrame();
    bool begun = false;
    for (minimap::MiniMap* map : engine::FindObjectsOfType<minimap::MiniMap>()) {
        engine::RectTransform* element = map->screenArea.get();
        if (!map->isActiveAndEnabled() || !element || !element->gameObject().activeInHierarchy()) continue;
        std::optional<Rect> area = element->ScreenRect();
        // An element without a rectangle, or with one under two pixels either way, has nothing
        // worth drawing.
        if (!area || area->width < 2 || area->height < 2) continue;
        // The state is set up at the first visible map, so a frame without one leaves GL
        // untouched.
        if (!begun) {
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glViewport(0, 0, width, height);
            // One unit is one pixel with the origin at the bottom left, the same convention
            // glScissor uses in drawMap.
            batch_.Begin(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height)));
            batch_.SetPlain();
            begun = true;
        }
        drawMap(*map, *area);
    }
    if (!begun) return;
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void MinimapPass::drawMap(const minimap::MiniMap& map, const Rect& area) {
    // The frame is 0.8% of the width but at least a pixel: 2.4 pixels on a map 300 wide, 1 on
    // anything under 125.
    const float edge = std::max(1.0f, area.width * 0.008f);
    // A thin frame round a dark backdrop. Inside, the backdrop lies over the frame's colour: the
    // two are blended into one colour beforehand, so those pixels are blended once, not twice.
    batch_.Quad(area.x - edge, area.y - edge, area.xMax() + edge, area.y, 0, 0, 1, 1, kFrame);
    batch_.Quad(area.x - edge, area.yMax(), area.xMax() + edge, area.yMax() + edge, 0, 0, 1, 1, kFrame);
    // The side strips stop at the area's height because the top and bottom ones already cover the
    // corners; overlapping them would blend the translucent colour twice.
    batch_.Quad(area.x - edge, area.y, area.x, area.yMax(), 0, 0, 1, 1, kFrame);
    batch_.Quad(area.xMax(), area.y, area.xMax() + edge, area.yMax(), 0, 0, 1, 1, kFrame);
    batch_.Quad(area.x, area.y, area.xMax(), area.yMax(), 0, 0, 1, 1, kBackdropOverFrame);
    // The roads reach beyond the square: they are cut at its edges.
    batch_.Flush();
    // The frame lies outside the scissor box, so it had to be flushed before the test is switched
    // on.
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<int>(std::floor(area.x)), static_cast<int>(std::floor(area.y)),
              static_cast<int>(std::ceil(area.width)), static_cast<int>(std::ceil(area.height)));
    drawOutlines(map, area);
    // Sends the bands while the scissor still applies; the blips come after it, so a marker on the
    // rim is drawn whole.
    batch_.Flush();
    glDisable(GL_SCISSOR_TEST);
    drawBlips(map, area);
    batch_.Flush();
}

void MinimapPass::drawOutlines(const minimap::MiniMap& map, const Rect& area) {
    for (minimap::MiniMapOutline* outline : engine::FindObjectsOfType<minimap::MiniMapOutline>()) {
        if (!outline->isActiveAndEnabled()) continue;
        const auto& p = outline->points;
        const size_t n = p.size();
        if (n < 2) continue;
        const float half = outline->width * 0.5f;
        // Left and right edges of the band at each point, across the road's direction there.
        auto edges = [&](size_t i, Vector2& left, Vector2& right) {
            // The direction at a point runs from its previous to its next neighbour, which shares
            // a bend between both segments. With four points, point 0 of a closed outline uses 3
            // and 1; in an open one it uses itself and 1.
            const Vector3 before = p[i == 0 ? (outline->closed ? n - 1 : 0) : i - 1];
            const Vector3 after = p[i + 1 == n ? (outline->closed ? 0 : n - 1) : i + 1];
            Vector3 along = after - before;
            along.y = 0;
            // A quarter turn on the ground: a road along (0, 0, 1) gets the side (1, 0, 0), scaled
            // to half the width in world units.
            const Vector3 side = Vector3{along.z, 0, -along.x}.normalized() * half;
            left = onScreen(area, map.WorldToMap(p[i] - side));
            right = onScreen(area, map.WorldToMap(p[i] + side));
        };
        // A closed outline has one segment more, from the last point back to the first.
        const size_t segments = outline->closed ? n : n - 1;
        Vector2 l0, r0;
        edges(0, l0, r0);
        // Kept so that the closing segment ends on exactly the edges the band began with, leaving
        // no gap at the seam.
        const Vector2 firstL = l0, firstR = r0;
        for (size_t i = 0; i < segments; ++i) {
            Vector2 l1, r1;
            if (i + 1 == n) {
                l1 = firstL;
                r1 = firstR;
            } else {
                edges(i + 1, l1, r1);
            }
            triangle(l0, r0, r1, outline->colour);
            triangle(l0, r1, l1, outline->colour);
            l0 = l1;
            r0 = r1;
        }
    }
}

void MinimapPass::drawBlips(const minimap::MiniMap& map, const Rect& area) {
    const float radius = area.width * 0.026f;
    const std::vector<minimap::MiniMap::Blip> blips = map.Blips();
    // The followed truck last, so that it is never hidden under another.
    for (bool targets : {false, true})
        for (const minimap::MiniMap::Blip& blip : blips) {
            if (blip.isTarget != targets) continue;
            const Vector2 at = onScreen(area, blip.position);
            Color colour = blip.colour;
            // Opaque whatever the blip's own alpha, or the edge shape drawn beneath would show
            // through.
            colour.a = 1;
            if (blip.isTarget) {
                // The larger white arrow goes first and the coloured one covers its middle,
                // leaving a rim; the dots below get their dark edge the same way.
                arrow(at, radius * 2.6f, blip.heading, Color::white());
                arrow(at, radius * 1.8f, blip.heading, colour);
            } else {
                disc(at, radius * 1.3f, kEdge);
                disc(at, radius, colour);
            }
            ++dots_;
        }
}

void MinimapPass::disc(Vector2 centre, float radius, const Color& colour) {
    constexpr int kSides = 14;
    constexpr float kTurn = 6.28318531f / kSides;
    for (int i = 0; i < kSides; ++i) {
        const float a = kTurn * static_cast<float>(i), b = kTurn * static_cast<float>(i + 1);
        triangle(centre, centre + Vector2{std::cos(a), std::sin(a)} * radius,
                 centre + Vector2{std::cos(b), std::sin(b)} * radius, colour);
    }
}

// An arrow head round `centre`: its tip `size` ahead along the heading (degrees clockwise
// from the map's up), its two barbs behind.
void MinimapPass::arrow(Vector2 centre, float size, float headingDegrees, const Color& colour) {
    const float h = headingDegrees * engine::Mathf::Deg2Rad;
    // Heading 0 gives ahead (0, 1) and right (1, 0); heading 90 gives ahead (1, 0) and right (0,
    // -1).
    const Vector2 ahead{std::sin(h), std::cos(h)}, right{ahead.y, -ahead.x};
    const Vector2 tip = centre + ahead * size;
    // The barbs reach further back than this point, which makes the notch: at size 10 it lies 4.5
    // behind the centre, the barbs 7.5 behind and 7 to either side.
    const Vector2 back = centre - ahead * (size * 0.45f);
    const Vector2 leftBarb = centre - ahead * (size * 0.75f) - right * (size * 0.7f);
    const Vector2 rightBarb = centre - ahead * (size * 0.75f) + right * (size * 0.7f);
    triangle(tip, rightBarb, back, colour);
    triangle(tip, back, leftBarb, colour);
}

void MinimapPass::triangle(Vector2 a, Vector2 b, Vector2 c, const Color& colour) {
    const Vector2 p[3] = {a, b, c};
    const Vector2 uv[3] = {{0, 0}, {1, 0}, {0, 1}};
    batch_.Triangle(p, uv, colour);
}

}  // namespace render
