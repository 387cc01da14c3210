// The garage in the window as a player meets it: the shown truck stands in the hall behind the
// garage screen; browsing by a mouse click, by the keyboard and by a gamepad drives it off and
// brings out another, seen in the picture as another truck's paint where the first one stood.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/QualitySettings.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/menus/VehicleMenuManager.h"
#include "tests/render/MenuWindowFixture.h"
#include "tests/render/WindowInput.h"

using namespace rendertest;

namespace {

// Hue in degrees and saturation of a colour.
struct Shade {
    float hue = 0, saturation = 0;
};
Shade shadeOf(const engine::Color& c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    Shade s;
    s.saturation = hi > 0 ? (hi - lo) / hi : 0;
    if (hi - lo < 1e-4f) return s;
    float h = hi == c.r ? (c.g - c.b) / (hi - lo) : hi == c.g ? 2 + (c.b - c.r) / (hi - lo) : 4 + (c.r - c.g) / (hi - lo);
    s.hue = std::fmod(h * 60 + 360, 360);
    return s;
}
float hueGap(float a, float b) {
    float d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

// A display truck's paint: the colour of its biggest painted part (its body).
engine::Color paintOf(engine::GameObject& truck) {
    engine::Color paint = engine::Color::white();
    float biggest = -1;
    for (engine::MeshRenderer* r : truck.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        const float volume = r->size.x * r->size.y * r->size.z;
        if (shadeOf(r->material.color).saturation > 0.3f && volume > biggest) {
            biggest = volume;
            paint = r->material.color;
        }
    }
    return paint;
}

class GarageWindow : public MenuWindowFixture {
protected:
    void SetUp() override {
        MenuWindowFixture::SetUp();
        // the paints are told apart in the high-quality look (shadows and fog), as tuned
        engine::QualitySettings::SetQualityLevel(engine::QualitySettings::kHighest);
        garage = engine::CurrentScene().FindObjectOfType<VehicleMenuManager>(true);
        ASSERT_NE(garage, nullptr);
    }

    // Pixels of the hall's picture (right of the garage's column) painted like the truck.
    static int PaintedLike(const Picture& p, const engine::Color& paint) {
        const float hue = shadeOf(paint).hue;
        int n = 0;
        for (int y = 100; y < 540; ++y)
            for (int x = 570; x < 1170; ++x) {
                Shade s = shadeOf(p.At(x, y));
                if (s.saturation > 0.45f && hueGap(s.hue, hue) < 14) ++n;
            }
        return n;
    }

    VehicleMenuManager* garage = nullptr;
};

TEST_F(GarageWindow, BrowsingByMouseKeyboardAndGamepadShowsAnotherTruckInTheHall) {
    const engine::Rect drive = RectOf("DriveButton");
    const engine::Rect next = RectOf("NextCarButton");
    const engine::Color paint[] = {paintOf(*garage->GarageCars[0]), paintOf(*garage->GarageCars[1]),
                                   paintOf(*garage->GarageCars[2])};
    ASSERT_GT(hueGap(shadeOf(paint[0]).hue, shadeOf(paint[1]).hue), 60) << "trucks 1 and 2 are told apart by paint";
    ASSERT_GT(hueGap(shadeOf(paint[1]).hue, shadeOf(paint[2]).hue), 60);
    struct Seen {
        Picture first, leaving, second, third;
        int shownAfterClick = 0, shownAfterKey = 0, shownAfterPad = 0;
    } seen;
    std::map<long long, std::function<void()>> script = {
        {2, [&] { PushMouse(SDL_MOUSEMOTION, drive.center()); }},
        {3, [&] { PushMouse(SDL_MOUSEBUTTONDOWN, drive.center()); }},
        {4, [&] { PushMouse(SDL_MOUSEBUTTONUP, drive.center()); }},
        // the first truck has rolled onto the bay; a click on the arrow browses on
        {100, [&] {
             seen.first = Grab();
             PushMouse(SDL_MOUSEMOTION, next.center());
         }},
        {101, [&] { PushMouse(SDL_MOUSEBUTTONDOWN, next.center()); }},
        {102, [&] { PushMouse(SDL_MOUSEBUTTONUP, next.center()); }},
        {125, [&] { seen.leaving = Grab(); }},
        // Return presses the arrow the click left focused
        {250, [&] {
             seen.second = Grab();
             seen.shownAfterClick = garage->currentCar;
             PushMouse(SDL_MOUSEMOTION, {1270, 700});
             PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
         }},
        {251, [&] { PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN); }},
        // and a gamepad's A does the same
        {395, [&] {
             seen.third = Grab();
             seen.shownAfterKey = garage->currentCar;
             engine::Input::FeedGamepadConnected(true);
             engine::Input::FeedGamepadButton(engine::GamepadButton::A, true);
         }},
        {396, [&] { engine::Input::FeedGamepadButton(engine::GamepadButton::A, false); }},
        {400, [&] { seen.shownAfterPad = garage->currentCar; }},
    };
    RunAndGrab(Options(400), [&](long long frame) {
        if (auto it = script.find(frame); it != script.end()) it->second();
    });
    KeepShot(seen.first, "garage-first.png");
    KeepShot(seen.leaving, "garage-leaving.png");
    KeepShot(seen.second, "garage-second.png");
    KeepShot(seen.third, "garage-third.png");

    // the first truck in the hall, and then the second in its place
    const int firstThere = PaintedLike(seen.first, paint[0]);
    EXPECT_GT(firstThere, 5000) << "the first truck stands in the picture";
    EXPECT_LT(PaintedLike(seen.first, paint[1]), firstThere / 20);
    EXPECT_EQ(seen.shownAfterClick, 2);
    const int secondThere = PaintedLike(seen.second, paint[1]);
    EXPECT_GT(secondThere, 5000) << "another truck after a click";
    EXPECT_LT(PaintedLike(seen.second, paint[0]), firstThere / 5) << "the first one has gone";
    // on its way out the first truck is still seen, elsewhere than on the bay
    EXPECT_GT(PaintedLike(seen.leaving, paint[0]), 1000);
    EXPECT_LT(PaintedLike(seen.leaving, paint[1]), secondThere / 20) << "the next one waits";
    // the keyboard and the gamepad browse as the mouse does
    EXPECT_EQ(seen.shownAfterKey, 3);
    EXPECT_GT(PaintedLike(seen.third, paint[2]), 5000);
    EXPECT_LT(PaintedLike(seen.third, paint[1]), secondThere / 5);
    EXPECT_EQ(seen.shownAfterPad, 4);
}

}  // namespace
