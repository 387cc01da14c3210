/*
 * Paints the pictures of the house ads in code and hands them out as sprites. Poster and Vehicle
 * build a key; Cached returns the sprite stored under it, or draws on a fresh Canvas, converts
 * that to bytes and stores the result. A poster is painted from back to front, sky, scenery, road
 * and then vehicle, because each layer blends over the earlier ones. Most measures are fractions
 * of the picture's size, so the layout scales with it.
 */
#include "kits/ads/HouseAdArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"

namespace ads {

namespace {

using engine::Color;

// A picture being drawn: RGBA, rows from the top, colours blended by their alpha.
struct Canvas {
    int w, h;
    // Starts fully transparent. Pixel (x, y) begins at (y * w + x) * 4: in a picture 4 wide, (1,
    // 2) begins at 36.
    std::vector<float> px;  // 4 floats a pixel
    Canvas(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height) * 4, 0.0f) {}

    void Blend(int x, int y, const Color& c, float coverage = 1) {
        // Shapes may reach over the edge; Disc relies on this test instead of clipping its own
        // loops.
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        float* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        // Colours are stored already multiplied by alpha. Half-transparent red on an empty pixel
        // gives red 0.5 and alpha 0.5; the same again gives 0.75 and 0.75, still pure red once
        // Bytes divides.
        const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
        p[0] = c.r * a + p[0] * (1 - a);
        p[1] = c.g * a + p[1] * (1 - a);
        p[2] = c.b * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
    }
    void Rect(float x0, float y0, float x1, float y1, const Color& c) {
        // Edges round outwards to whole pixels without softening: 2.6 to 4.2 fills 2, 3 and 4. A
        // line thinner than a pixel therefore still shows.
        for (int y = std::max(0, static_cast<int>(y0)); y < std::min(h, static_cast<int>(std::ceil(y1))); ++y)
            for (int x = std::max(0, static_cast<int>(x0)); x < std::min(w, static_cast<int>(std::ceil(x1))); ++x)
                Blend(x, y, c);
    }
    // A disc with a soft edge a pixel wide.
    void Disc(float cx, float cy, float r, const Color& c) {
        for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
            for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
                // Measured from the pixel's centre. With r = 5 the coverage is 1 at distance 4.5,
                // 0.5 at 5 and 0 at 5.5.
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                Blend(x, y, c, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
            }
    }
    // Everything below the ridge line top(x) (in pixels from the top), anti-aliased on top.
    void Below(const std::function<float(float)>& top, const Color& c) {
        for (int x = 0; x < w; ++x) {
            const float t = top(static_cast<float>(x) + 0.5f);
            // Only the row the ridge crosses is partly covered: at t = 10.25 row 10 gets 0.75 and
            // the rows below get 1.
            for (int y = std::max(0, static_cast<int>(t)); y < h; ++y) Blend(x, y, c, std::clamp(y + 1 - t, 0.0f, 1.0f));
        }
    }

    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out(px.size());
        for (size_t i = 0; i < px.size(); i += 4) {
            // stored premultiplied; the sprite wants straight colour
            const float a = px[i + 3];
            // Dividing by alpha restores the straight colour; an untouched pixel has alpha 0 and
            // becomes 0 instead of a division by zero.
            for (int k = 0; k < 3; ++k)
                out[i + static_cast<size_t>(k)] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(a > 0 ? px[i + static_cast<size_t>(k)] / a : 0.0f, 0.0f, 1.0f) * 255));
            out[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
        }
        return out;
    }
};

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Shade(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

void Sky(Canvas& c, const HouseAd& ad, float horizon) {
    for (int y = 0; y < c.h; ++y) {
        // With the horizon at 60, row 30 is an even mix of both colours; from row 60 down the
        // colour stays skyHorizon.
        const Color row = Mix(ad.skyTop, ad.skyHorizon, std::clamp(static_cast<float>(y) / horizon, 0.0f, 1.0f));
        for (int x = 0; x < c.w; ++x) c.Blend(x, y, row);
    }
    const float sunR = static_cast<float>(c.h) * 0.09f;
    // low in the sky, clear of the titles over the top of the picture
    const float sunX = static_cast<float>(c.w) * 0.82f, sunY = horizon * 0.62f;
    // The faint halo goes first so that the solid sun covers its middle.
    c.Disc(sunX, sunY, sunR * 1.6f, Color(1, 0.95f, 0.8f, 0.25f));
    c.Disc(sunX, sunY, sunR, Color(1, 0.97f, 0.85f, 1));
}

// The far scenery of each game's world.
void Scenery(Canvas& c, const HouseAd& ad, float horizon) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    // The sum stays within -1.5 and 1.5, which bounds each ridge: the far hills, 0.16 + 0.06 *
    // wave, lie between 0.07 and 0.25 of the height above the horizon.
    auto wave = [W](float x, float a, float b, float phase) { return std::sin(x / W * a + phase) + 0.5f * std::sin(x / W * b + phase * 2); };
    switch (ad.scene) {
        case HouseAdScene::Hills:
            c.Below([&](float x) { return horizon - H * (0.16f + 0.06f * wave(x, 7, 17, 1)); }, Shade(Mix(ad.ground, ad.skyHorizon, 0.5f), 0.9f));
            c.Below([&](float x) { return horizon - H * (0.06f + 0.05f * wave(x, 5, 13, 3)); }, Shade(Color(0.3f, 0.55f, 0.25f, 1), 0.9f));
            break;
        case HouseAdScene::Arena: {
            c.Rect(0, horizon - H * 0.22f, W, horizon, Shade(ad.ground, 0.8f));
            // The remainder of y shifts each row sideways by less than 7 pixels, so the dots do
            // not stand in straight columns.
            for (float x = W * 0.02f; x < W; x += W * 0.035f)
                for (float y = horizon - H * 0.2f; y < horizon - H * 0.03f; y += H * 0.04f)
                    c.Disc(x + std::fmod(y, 7.0f), y, H * 0.008f, Mix(ad.vehicle, Color::white(), std::fmod(x * 0.37f, 1.0f)));
            for (float x : {W * 0.15f, W * 0.5f, W * 0.85f}) {
                // The pole ends at 0.22 of the height above the horizon, exactly the top edge of
                // the wall drawn before.
                c.Rect(x - W * 0.004f, horizon - H * 0.42f, x + W * 0.004f, horizon - H * 0.22f, Color(0.15f, 0.15f, 0.17f, 1));
                c.Disc(x, horizon - H * 0.43f, H * 0.03f, Color(1, 1, 0.85f, 1));
            }
            break;
        }
        case HouseAdScene::Snow: {
            // peaks in snow, the rock showing a little below their tops
            auto peaks = [&](float x) {
                // t runs from 0 to 1 five times across the width, giving five peaks. Leaving the
                // small wave aside, the height is 0.30 at t = 0.5 and falls to 0.08 at both ends.
                const float t = std::fmod(x / W * 5.0f, 1.0f);
                return horizon - H * (0.30f - 0.22f * std::fabs(t - 0.5f) * 2 + 0.02f * wave(x, 11, 23, 2));
            };
            c.Below(peaks, Color(0.96f, 0.97f, 1.0f, 1));
            // The same ridge line moved down by 0.05 of the height, so a band of the snow painted
            // before stays visible above the rock.
            c.Below([&](float x) { return peaks(x) + H * 0.05f; }, Color(0.45f, 0.55f, 0.70f, 1));
            c.Below([&](float x) { return horizon - H * (0.05f + 0.03f * wave(x, 3, 9, 0.5f)); }, Color(0.85f, 0.9f, 0.97f, 1));
            break;
        }
        case HouseAdScene::Dunes:
            c.Below([&](float x) { return horizon - H * (0.12f + 0.05f * wave(x, 4, 9, 2)); }, Shade(ad.ground, 0.8f));
            c.Below([&](float x) { return horizon - H * (0.04f + 0.04f * wave(x, 6, 11, 4)); }, Shade(ad.ground, 0.92f));
            break;
    }
}

void Road(Canvas& c, const HouseAd& ad, float horizon) {
    const float W = static_cast<float>(c.w), H = static_cast<float>(c.h);
    // Below fills down to the bottom edge and some near ridges dip under the horizon, so the
    // ground must come after the scenery to cover both.
    c.Rect(0, horizon, W, H, ad.ground);
    const float top = H * 0.74f, bottom = H * 0.9f;
    c.Rect(0, top, W, bottom, Color(0.22f, 0.22f, 0.24f, 1));
    c.Rect(0, top, W, top + H * 0.01f, Color(0.9f, 0.9f, 0.9f, 1));
    c.Rect(0, bottom - H * 0.01f, W, bottom, Color(0.9f, 0.9f, 0.9f, 1));
    // Dash and gap are equally long: at a width of 200 a dash starts every 24 pixels and is 12
    // long.
    for (float x = 0; x < W; x += W * 0.12f) c.Rect(x, (top + bottom) / 2 - H * 0.006f, x + W * 0.06f, (top + bottom) / 2 + H * 0.006f, Color(0.95f, 0.85f, 0.2f, 1));
}

// The game's vehicle, facing right, in a box of the given size at (x, y) (top-left).
void DrawVehicle(Canvas& c, const HouseAd& ad, float x, float y, float w, float h) {
    const Color body = ad.vehicle, dark = Shade(ad.vehicle, 0.6f), glass(0.65f, 0.85f, 0.95f, 1);
    // base is the height of the wheel centres, placed so that the wheels touch the bottom of the
    // box: with y = 0 and h = 100 the radius is 22 and base is 78.
    const float wheelR = h * 0.22f, base = y + h - wheelR;
    // load bed or box behind, cab in front
    const bool box = ad.scene == HouseAdScene::Hills || ad.scene == HouseAdScene::Snow;
    // Hills and Snow get a tall box starting at 0.12 of the height, the other scenes a low, darker
    // bed starting at 0.42.
    if (box) c.Rect(x + w * 0.02f, y + h * 0.12f, x + w * 0.58f, base - h * 0.08f, Shade(body, 0.85f));
    else c.Rect(x + w * 0.02f, y + h * 0.42f, x + w * 0.58f, base - h * 0.08f, dark);
    c.Rect(x + w * 0.6f, y + h * 0.18f, x + w * 0.9f, base - h * 0.08f, body);
    c.Rect(x + w * 0.9f, y + h * 0.42f, x + w * 0.99f, base - h * 0.08f, body);
    c.Rect(x + w * 0.66f, y + h * 0.24f, x + w * 0.86f, y + h * 0.44f, glass);
    c.Rect(x, base - h * 0.12f, x + w, base - h * 0.02f, Color(0.15f, 0.15f, 0.16f, 1));
    c.Rect(x + w * 0.95f, y + h * 0.48f, x + w, y + h * 0.56f, Color(1, 0.95f, 0.6f, 1));
    for (float cx : {x + w * 0.2f, x + w * 0.42f, x + w * 0.8f}) {
        // Wheels are drawn last, over the chassis bar and the lower edge of the body, each with
        // its hub on top of the tyre.
        c.Disc(cx, base, wheelR, Color(0.08f, 0.08f, 0.09f, 1));
        c.Disc(cx, base, wheelR * 0.45f, Color(0.7f, 0.7f, 0.72f, 1));
    }
}

std::map<std::string, std::shared_ptr<engine::Sprite>>& cache() {
    static std::map<std::string, std::shared_ptr<engine::Sprite>> c;
    return c;
}

std::shared_ptr<engine::Sprite> Cached(const std::string& key, int w, int h, const std::function<void(Canvas&)>& draw) {
    auto& pictures = cache();
    // A hit skips drawing altogether, so the key has to name whatever makes one picture differ
    // from another.
    if (auto it = pictures.find(key); it != pictures.end()) return it->second;
    // A size of zero or less is raised to 1, so the canvas has at least one pixel.
    Canvas canvas(std::max(1, w), std::max(1, h));
    draw(canvas);
    auto sprite = engine::Sprite::FromPixels(key, canvas.w, canvas.h, canvas.Bytes());
    pictures[key] = sprite;
    return sprite;
}

}  // namespace

std::shared_ptr<engine::Sprite> HouseAdArt::Poster(const HouseAd& ad, int width, int height, bool withVehicle) {
    // Colours and scene are not part of the key: a game whose colours change under the same
    // package keeps its old picture until ClearCache.
    const std::string key = "advert:" + ad.package + ":" + std::to_string(width) + "x" + std::to_string(height) +
                            (withVehicle ? ":vehicle" : "");
    return Cached(key, width, height, [&](Canvas& c) {
        const float horizon = static_cast<float>(c.h) * 0.6f;
        Sky(c, ad, horizon);
        Scenery(c, ad, horizon);
        Road(c, ad, horizon);
        if (withVehicle) {
            const float vh = static_cast<float>(c.h) * 0.28f;
            // The box is twice as wide as high and its bottom lies at 0.86 of the height. In a
            // picture 100 high it spans 58 to 86, so the wheels stand on the road, which runs from
            // 74 to 90.
            DrawVehicle(c, ad, static_cast<float>(c.w) * 0.12f, static_cast<float>(c.h) * 0.86f - vh, vh * 2, vh);
        }
    });
}

std::shared_ptr<engine::Sprite> HouseAdArt::Vehicle(const HouseAd& ad, int width, int height) {
    const std::string key = "advert-vehicle:" + ad.package + ":" + std::to_string(width) + "x" + std::to_string(height);
    // Nothing is painted behind the vehicle, so the rest of the sprite stays transparent.
    return Cached(key, width, height, [&](Canvas& c) {
        DrawVehicle(c, ad, 0, 0, static_cast<float>(c.w), static_cast<float>(c.h));
    });
}

// Drops only the cache's own references; a sprite still held elsewhere lives on, and the next
// request draws a new one.
void HouseAdArt::ClearCache() { cache().clear(); }

}  // namespace ads
