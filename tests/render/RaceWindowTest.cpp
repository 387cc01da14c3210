// A single race in the window, as a player starts it: the menu, the offline start, the
// autopilot at the wheel; a few hundred frames in, the picture shows the race.
#include <cstdlib>
#include <string>
#include <tuple>

#include "app/gravelmaw/HeadlessDirector.h"
#include "content/GameContent.h"
#include "content/scenes/MenuScene.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "render/Screenshot.h"
#include "tests/render/RaceFromTheMenu.h"
#include "tests/render/WindowFixture.h"

using namespace rendertest;

namespace {

class RaceWindow : public WindowFixture {};

// The start's countdown and fly-by take about fifteen seconds of game time; the picture is
// taken a second after the player's truck is under way, or the run gives up.
constexpr long long kMaxFrames = 2400;

// The drawn label whose text starts with `prefix`, or nullptr.
engine::Text* Label(const std::string& prefix) {
    for (engine::Text* t : engine::FindObjectsOfType<engine::Text>())
        if (t->text.rfind(prefix, 0) == 0) return t;
    return nullptr;
}

TEST_F(RaceWindow, ASingleRaceShowsTheTruckAndTheHudsPositionAndLap) {
    StartRaceFromTheMenu();

    struct Seen {
        bool truckInView = false;
        int positionInk = 0, lapInk = 0;
        std::string position, lap;
    } seen;
    Picture shot;
    long long racingSince = -1;
    render::WindowOptions o = Options(kMaxFrames);
    o.afterFrame = [&](long long frame) {
        auto* cars = vehicle::VehicleSceneManager::Instance();
        vehicle::CarController* car = cars ? cars->activePlayerVehicle.get() : nullptr;
        if (racingSince < 0 && car && car->speed() > 20) racingSince = frame;
        if (racingSince < 0 || frame != racingSince + 60) return;
        engine::Application::Quit();  // seen enough
        engine::Camera* cam = engine::Camera::shown();
        if (car && cam) {
            engine::Vector3 p = cam->WorldToScreenPoint(car->transform().position());
            seen.truckInView = p.z > 0 && p.x > 0 && p.x < 1280 && p.y > 0 && p.y < 720;
        }
        shot = Grab();
        if (std::getenv("GM_KEEP_SHOTS")) render::Screenshot::WritePng("race-window.png", shot.width, shot.height, shot.rgb);
        for (auto [prefix, ink, text] : {std::tuple{"POS", &seen.positionInk, &seen.position},
                                         std::tuple{"LAP", &seen.lapInk, &seen.lap}}) {
            engine::Text* label = Label(prefix);
            if (!label) continue;
            *text = label->text;
            *ink = shot.Count(*label->rectTransform()->ScreenRect(), label->color, 0.1f);
        }
    };
    ASSERT_EQ(render::RunWindowed(o), render::kWindowedOk);
    engine::Application::ResetForTests();
    ASSERT_GE(racingSince, 0) << "the race never got under way";
    EXPECT_GT(shot.DistinctColours(), 500u);
    EXPECT_TRUE(seen.truckInView);
    EXPECT_GT(seen.positionInk, 150) << seen.position;
    EXPECT_GT(seen.lapInk, 150) << seen.lap;
}

}  // namespace
