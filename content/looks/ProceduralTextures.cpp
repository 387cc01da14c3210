#include "content/looks/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/Sprite.h"

namespace content::textures {

namespace {

// A repeatable hash of a lattice point.
float hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Smooth value noise that wraps every `period` cells, so the picture tiles.
float noise(float x, float y, int period, int seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) { return hash(((i % period) + period) % period, ((j % period) + period) % period, seed); };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Noise in octaves over a square picture of `size` pixels, 0..1; the coarsest octave has
// `cells` cells across.
float fractal(int px, int py, int size, int cells, int seed) {
    float sum = 0, weight = 0, amp = 1;
    for (int o = 0; o < 4; ++o) {
        int period = cells << o;
        float scale = static_cast<float>(period) / static_cast<float>(size);
        sum += noise(static_cast<float>(px) * scale, static_cast<float>(py) * scale, period, seed + o) * amp;
        weight += amp;
        amp *= 0.5f;
    }
    return sum / weight;
}

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

struct Pixels {
    int w, h;
    std::vector<std::uint8_t> rgba;
    Pixels(int width, int height) : w(width), h(height), rgba(static_cast<size_t>(width * height * 4), 255) {}
    void set(int x, int y, float r, float g, float b) {
        size_t i = static_cast<size_t>((y * w + x) * 4);
        rgba[i] = byte(r);
        rgba[i + 1] = byte(g);
        rgba[i + 2] = byte(b);
    }
};

std::shared_ptr<engine::Sprite> make(const std::string& name, Pixels&& p) {
    return engine::Sprite::FromPixels(name, p.w, p.h, std::move(p.rgba));
}

// The picture `factor` times as fine, each new pixel blended from the four old ones round it
// as a filtering look-up would blend them (wrapping round, since the picture tiles). Drawn
// blended it looks as the coarse one does; drawn from the nearest pixel, which a software
// renderer does in a quarter of the look-ups, its steps are `factor` times as small.
Pixels finer(const Pixels& p, int factor) {
    Pixels out(p.w * factor, p.h * factor);
    const float f = static_cast<float>(factor);
    for (int y = 0; y < out.h; ++y) {
        const float sy = (static_cast<float>(y) + 0.5f) / f - 0.5f;
        const int y0 = static_cast<int>(std::floor(sy));
        const float ty = sy - static_cast<float>(y0);
        const int ya = (y0 % p.h + p.h) % p.h, yb = (ya + 1) % p.h;
        for (int x = 0; x < out.w; ++x) {
            const float sx = (static_cast<float>(x) + 0.5f) / f - 0.5f;
            const int x0 = static_cast<int>(std::floor(sx));
            const float tx = sx - static_cast<float>(x0);
            const int xa = (x0 % p.w + p.w) % p.w, xb = (xa + 1) % p.w;
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) { return static_cast<float>(p.rgba[static_cast<size_t>((py * p.w + px) * 4 + c)]); };
                const float top = at(xa, ya) + (at(xb, ya) - at(xa, ya)) * tx;
                const float bottom = at(xa, yb) + (at(xb, yb) - at(xa, yb)) * tx;
                out.rgba[static_cast<size_t>((y * out.w + x) * 4 + c)] =
                    static_cast<std::uint8_t>(std::clamp(top + (bottom - top) * ty + 0.5f, 0.0f, 255.0f));
            }
        }
    }
    return out;
}

// Four times as fine: the steps of a magnified road or field are then a few screen pixels and
// a fraction of the grain's contrast.
std::shared_ptr<engine::Sprite> makeFiner(const std::string& name, const Pixels& p) {
    auto sprite = make(name, finer(p, 4));
    sprite->setAllowsPointSampling(true);
    return sprite;
}

}  // namespace

std::shared_ptr<engine::Sprite> Asphalt() {
    static std::shared_ptr<engine::Sprite> kept;
    if (kept) return kept;
    // 256 across the road, 64 along 8 m: about the same size of grain both ways on a 24 m road
    Pixels p(256, 64);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(p.w);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(p.h);
            float grain = hash(x, y, 7) * 0.10f - 0.05f;
            float patches = (fractal(x, y * 4, p.w, 4, 11) - 0.5f) * 0.10f;
            float tone = 0.30f + grain + patches;
            // polished wheel tracks a little darker
            for (float track : {0.2f, 0.38f, 0.62f, 0.8f}) tone -= 0.035f * std::exp(-std::pow((u - track) / 0.035f, 2.0f));
            float r = tone, g = tone, b = tone;
            bool edgeLine = (u > 0.035f && u < 0.05f) || (u > 0.95f && u < 0.965f);
            bool dash = u > 0.494f && u < 0.506f && v < 0.5f;
            if (edgeLine || dash) {
                float paint = 0.82f + grain;
                r = g = b = paint;
            }
            p.set(x, y, r, g, b);
        }
    kept = makeFiner("Asphalt", p);
    return kept;
}

std::shared_ptr<engine::Sprite> Ground(const engine::Color& c) {
    static std::map<std::tuple<int, int, int>, std::shared_ptr<engine::Sprite>> kept;
    auto key = std::make_tuple(static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255));
    if (auto it = kept.find(key); it != kept.end()) return it->second;
    Pixels p(128, 128);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            float patch = fractal(x, y, p.w, 3, 21);
            float tuft = hash(x, y, 5);
            float shade = 0.8f + patch * 0.35f + (tuft - 0.5f) * 0.18f;
            // bare earth where the patches are thinnest
            float bare = std::clamp((0.32f - patch) * 6, 0.0f, 1.0f);
            float r = c.r * shade * (1 - bare) + 0.42f * bare * shade;
            float g = c.g * shade * (1 - bare) + 0.35f * bare * shade;
            float b = c.b * shade * (1 - bare) + 0.25f * bare * shade;
            p.set(x, y, r, g, b);
        }
    auto sprite = makeFiner("Ground", p);
    kept[key] = sprite;
    return sprite;
}

std::shared_ptr<engine::Sprite> Concrete() {
    static std::shared_ptr<engine::Sprite> kept;
    if (kept) return kept;
    Pixels p(64, 64);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            float tone = 0.9f + (hash(x, y, 3) - 0.5f) * 0.12f + (fractal(x, y, p.w, 2, 9) - 0.5f) * 0.12f;
            if (x == 0 || y == 0) tone *= 0.8f;  // the joints between slabs
            p.set(x, y, tone, tone, tone * 0.98f);
        }
    kept = make("Concrete", std::move(p));
    return kept;
}

}  // namespace content::textures
