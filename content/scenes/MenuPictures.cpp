/*
 * Paints the interface's small pictures pixel by pixel and registers each one as a sprite under a
 * path-like name such as "Drive/Wheel". A shape is a yes-or-no test run over the whole canvas, and
 * pixels that pass are overwritten, so later shapes cover earlier ones and the order of painting
 * matters. Each group function fills its canvases and registers them when they are finished. The
 * steering choices are painted twice, in two colours, with a suffix in the name to tell the two
 * looks apart.
 */
#include "content/scenes/MenuPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"

namespace content {

namespace {

using engine::Color;

// A small painting surface: shapes are tested per pixel centre (x right, y down).
class Canvas {
public:
    // All bytes start at zero, which is transparent black, so whatever no shape touches stays
    // see-through.
    Canvas(int w, int h) : w_(w), h_(h), rgba_(static_cast<size_t>(w * h * 4), 0) {}

    // Nothing is blended: a colour with alpha below 1 replaces the old pixel, alpha included, and
    // does not tint it.
    void Paint(const std::function<bool(float x, float y)>& inside, Color c) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) put(x, y, c);
    }
    void Fill(Color c) {
        Paint([](float, float) { return true; }, c);
    }
    // With whole-number edges the right and bottom ones are left out: (4, 16) to (60, 48) covers
    // columns 4 to 59 and rows 16 to 47, which is 56 x 32 pixels.
    void Rect(float x0, float y0, float x1, float y1, Color c) {
        Paint([=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, c);
    }
    void Disc(float cx, float cy, float r, Color c) {
        Paint([=](float x, float y) { return std::hypot(x - cx, y - cy) <= r; }, c);
    }
    void Ring(float cx, float cy, float r0, float r1, Color c) {
        Paint([=](float x, float y) {
            float d = std::hypot(x - cx, y - cy);
            return d >= r0 && d <= r1;
        }, c);
    }
    // A thick segment from (ax, ay) to (bx, by).
    void Line(float ax, float ay, float bx, float by, float half, Color c) {
        Paint([=](float x, float y) {
            float dx = bx - ax, dy = by - ay;
            // t is the pixel's projection on the segment, 0 at a and 1 at b. Clamping makes pixels
            // beyond an end measure to that end, which rounds the caps. From (32, 32) to (32, 56),
            // the point (34.5, 60.5) gives 28.5 / 24, clamped to 1, and lies about 5.1 from the
            // end, outside a half width of 3. The two ends must differ, because the squared length
            // is the divisor.
            float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
            return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) <= half;
        }, c);
    }
    void Triangle(float ax, float ay, float bx, float by, float cx, float cy, Color c) {
        Paint([=](float x, float y) {
            // The cross product of the edge p-q with the line from p to the pixel; its sign tells
            // on which side of the edge the pixel lies.
            auto side = [&](float px, float py, float qx, float qy) { return (qx - px) * (y - py) - (qy - py) * (x - px); };
            float s1 = side(ax, ay, bx, by), s2 = side(bx, by, cx, cy), s3 = side(cx, cy, ax, ay);
            // Inside means on the same side of all three edges. Accepting both signs allows either
            // winding, which the mirrored left and right arrows need.
            return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
        }, c);
    }
    void Register(const std::string& name) {
        engine::Resources::Register<engine::Sprite>(name, engine::Sprite::FromPixels(name, w_, h_, rgba_));
    }

private:
    void put(int x, int y, Color c) {
        std::uint8_t* p = &rgba_[static_cast<size_t>((y * w_ + x) * 4)];
        // Channels must lie in 0 to 1 to fit a byte. The cast drops the fraction, so 0.55 gives
        // 140.25 and is stored as 140.
        p[0] = static_cast<std::uint8_t>(c.r * 255);
        p[1] = static_cast<std::uint8_t>(c.g * 255);
        p[2] = static_cast<std::uint8_t>(c.b * 255);
        p[3] = static_cast<std::uint8_t>(c.a * 255);
    }
    int w_, h_;
    std::vector<std::uint8_t> rgba_;
};

const Color kIdle{0.55f, 0.57f, 0.62f, 1};
const Color kChosen{1.0f, 0.78f, 0.2f, 1};

// The three steering choices, 64 x 64, in the look `ink`.
void steeringChoices(const std::string& suffix, Color ink) {
    Canvas buttons(64, 64);  // two arrow buttons
    buttons.Triangle(6, 32, 26, 14, 26, 50, ink);
    buttons.Triangle(58, 32, 38, 14, 38, 50, ink);
    buttons.Register("Settings/Buttons" + suffix);

    Canvas tilt(64, 64);  // a phone tipped to one side, and the arc it swings through
    const float c = std::cos(0.35f), s = std::sin(0.35f);
    tilt.Paint([=](float x, float y) {
        // Turns the pixel into the phone's own axes about (32, 36), u across and v along it, so
        // that the tilted phone can be tested as an upright box.
        float u = (x - 32) * c + (y - 36) * s, v = -(x - 32) * s + (y - 36) * c;
        // The body is 22 x 40 and the screen is cut out of it, leaving a frame 4 wide at the
        // sides, 5 at the top and 7 at the bottom.
        return std::fabs(u) <= 11 && std::fabs(v) <= 20 && !(std::fabs(u) <= 7 && v > -15 && v < 13);
    }, ink);
    tilt.Paint([=](float x, float y) {
        // A ring centred low on the canvas, of which the y limit keeps only the top: an arc whose
        // crown runs from y 6 to 10, above the phone.
        float d = std::hypot(x - 32, y - 62);
        return d >= 52 && d <= 56 && y < 24;
    }, ink);
    tilt.Register("Settings/Tilt" + suffix);

    Canvas wheel(64, 64);  // a steering wheel: rim, hub and three spokes
    wheel.Ring(32, 32, 22, 29, ink);
    wheel.Disc(32, 32, 7, ink);
    // The spokes end about 24 from the centre, between the rim's radii of 22 and 29, so they join
    // it without a gap.
    wheel.Line(32, 32, 8, 30, 3, ink);
    wheel.Line(32, 32, 56, 30, 3, ink);
    wheel.Line(32, 32, 32, 56, 3, ink);
    wheel.Register("Settings/Steering" + suffix);
}

void rewards() {
    Canvas gold(64, 64);
    gold.Disc(32, 32, 28, Color(0.85f, 0.6f, 0.1f, 1));
    gold.Disc(32, 32, 22, Color(1.0f, 0.82f, 0.25f, 1));
    gold.Rect(28, 18, 36, 46, Color(0.85f, 0.6f, 0.1f, 1));
    gold.Register("Rewards/Gold");

    Canvas nitro(64, 64);  // a blue bottle
    nitro.Rect(20, 18, 44, 60, Color(0.2f, 0.6f, 0.98f, 1));
    nitro.Rect(27, 6, 37, 18, Color(0.75f, 0.78f, 0.82f, 1));
    nitro.Rect(22, 30, 42, 38, Color(1, 1, 1, 1));
    nitro.Register("Rewards/Nitro");

    Canvas cash(64, 64);  // a green note
    cash.Rect(4, 16, 60, 48, Color(0.3f, 0.7f, 0.35f, 1));
    cash.Disc(32, 32, 9, Color(0.7f, 0.92f, 0.72f, 1));
    cash.Rect(8, 20, 14, 26, Color(0.7f, 0.92f, 0.72f, 1));
    cash.Rect(50, 38, 56, 44, Color(0.7f, 0.92f, 0.72f, 1));
    cash.Register("Rewards/Cash");
}

// The arena cards, 168 x 100: a bird's view of each track.
void arenas() {
    const Color road{0.35f, 0.35f, 0.38f, 1};
    Canvas stadium(168, 100);  // an oval in a green bowl, stands along the top
    stadium.Fill(Color(0.2f, 0.5f, 0.25f, 1));
    stadium.Rect(0, 0, 168, 14, Color(0.6f, 0.2f, 0.2f, 1));
    stadium.Paint([&](float x, float y) {
        // The distance to a level segment from x 44 to 124 at y 57. Keeping 22 to 32 of it gives a
        // road 10 wide with straight sides and half-round ends. At x 134, dx is 50 - 40 = 10;
        // between the ends it is 0.
        float dx = std::max(std::fabs(x - 84) - 40, 0.0f), d = std::hypot(dx, y - 57);
        return d >= 22 && d <= 32;
    }, road);
    stadium.Register("Arenas/1");

    Canvas green(168, 100);  // a road winding over green hills
    green.Fill(Color(0.35f, 0.62f, 0.3f, 1));
    green.Disc(40, 110, 60, Color(0.28f, 0.52f, 0.24f, 1));
    green.Disc(140, 120, 70, Color(0.3f, 0.55f, 0.26f, 1));
    // The centre line swings between y 25 and 75. The width of 12 is measured vertically, so the
    // road looks narrower where it is steep.
    green.Paint([&](float x, float y) { return std::fabs(y - (50 + 25 * std::sin(x / 22))) < 6; }, road);
    green.Register("Arenas/2");

    Canvas city(168, 100);  // blocks between streets
    city.Fill(road);
    // Blocks of 30 x 24 at steps of 40 and 31 leave streets 10 wide between columns and 7 high
    // between rows.
    for (int bx = 0; bx < 4; ++bx)
        for (int by = 0; by < 3; ++by)
            city.Rect(8.0f + 40 * bx, 8.0f + 31 * by, 38.0f + 40 * bx, 32.0f + 31 * by,
                      Color(0.55f + 0.08f * ((bx + by) % 2), 0.5f, 0.45f, 1));
    // Painted after the blocks, since the lowest row ends at y 94 and the canal's band from 89 to
    // 95 has to cover its edge.
    city.Line(0, 92, 168, 92, 3, Color(0.2f, 0.45f, 0.8f, 1));  // the canal
    city.Register("Arenas/3");

    Canvas canyon(168, 100);  // a figure of eight in red rock
    canyon.Fill(Color(0.62f, 0.32f, 0.2f, 1));
    // The left ring reaches x 85 and the right one starts at 83, so they overlap by 2 and read as
    // one eight.
    for (float cx : {56.0f, 112.0f}) canyon.Ring(cx, 50, 20, 29, Color(0.78f, 0.62f, 0.42f, 1));
    canyon.Register("Arenas/4");
}

// The maker's other games: a square icon each, and wide pictures for two of them.
void promotedGames() {
    struct Game {
        const char* name;
        Color back, mark;
        bool wide;
    };
    const Game games[] = {{"DuneHaulers", {0.9f, 0.7f, 0.35f, 1}, {0.55f, 0.3f, 0.12f, 1}, true},
                          {"ScrapDerby", {0.3f, 0.32f, 0.36f, 1}, {0.95f, 0.45f, 0.1f, 1}, true},
                          {"IceRoadRally", {0.75f, 0.88f, 0.98f, 1}, {0.15f, 0.35f, 0.7f, 1}, false}};
    for (const Game& g : games) {
        Canvas icon(96, 96);
        icon.Fill(g.back);
        icon.Disc(48, 48, 30, g.mark);
        // A bar in the background colour, as long as the disc is wide, splits the mark into two
        // halves.
        icon.Rect(18, 44, 78, 52, g.back);
        icon.Register(std::string("Promo/") + g.name);
        if (!g.wide) continue;
        Canvas wide(240, 96);
        wide.Fill(g.back);
        wide.Disc(48, 48, 30, g.mark);
        wide.Rect(96, 30, 220, 42, g.mark);
        wide.Rect(96, 54, 180, 64, g.mark);
        wide.Register(std::string("Promo/") + g.name + "Wide");
    }
}

}  // namespace

// The on-screen driving controls, light on dark so they read over any road.
void drivingControls() {
    const Color back{0.08f, 0.09f, 0.11f, 0.55f}, ink{0.95f, 0.95f, 0.95f, 1}, gas{0.35f, 0.85f, 0.4f, 1},
        brake{0.95f, 0.35f, 0.3f, 1};
    auto pad = [&](const std::string& name, const std::function<void(Canvas&)>& mark) {
        Canvas c(96, 96);
        // The distance to a square of half side 30, kept within 16, makes a rounded square. It
        // reaches 46 from the centre and so leaves 2 clear pixels at each edge of the 96.
        c.Paint([](float x, float y) { return std::hypot(std::max(std::fabs(x - 48) - 30, 0.0f), std::max(std::fabs(y - 48) - 30, 0.0f)) <= 16; },
                back);
        // The mark comes after the backing because it replaces those pixels, which makes the
        // symbol opaque on a half-transparent pad.
        mark(c);
        c.Register(name);
    };
    pad("Drive/Left", [&](Canvas& c) { c.Triangle(22, 48, 66, 20, 66, 76, ink); });
    pad("Drive/Right", [&](Canvas& c) { c.Triangle(74, 48, 30, 20, 30, 76, ink); });
    pad("Drive/Gas", [&](Canvas& c) {
        c.Triangle(48, 14, 22, 46, 74, 46, gas);
        c.Rect(38, 46, 58, 80, gas);
    });
    pad("Drive/Brake", [&](Canvas& c) {
        c.Triangle(48, 82, 22, 50, 74, 50, brake);
        c.Rect(38, 16, 58, 50, brake);
    });
    Canvas wheel(128, 128);
    wheel.Ring(64, 64, 46, 60, ink);
    wheel.Disc(64, 64, 12, ink);
    wheel.Line(64, 64, 8, 60, 5, ink);
    wheel.Line(64, 64, 120, 60, 5, ink);
    wheel.Line(64, 64, 64, 120, 5, ink);
    wheel.Register("Drive/Wheel");
}

void RegisterMenuPictures() {
    drivingControls();
    steeringChoices("0", kIdle);
    steeringChoices("1", kChosen);
    rewards();
    arenas();
    promotedGames();
}

}  // namespace content
