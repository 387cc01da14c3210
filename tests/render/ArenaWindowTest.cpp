// Every match scene in the window: the race under way, the chase camera behind the player's
// truck, and the picture shows the road, the walls and the trucks in many colours.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "app/gravelmaw/HeadlessDirector.h"
#include "content/GameContent.h"
#include "content/scenes/ArenaScene.h"
#include "content/scenes/LevelsScene.h"
#include "content/scenes/MenuScene.h"
#include "content/tracks/TrackLayout.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/ProcessStart.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "render/Screenshot.h"
#include "tests/render/WindowFixture.h"

using namespace rendertest;
using engine::Vector3;

namespace {

// Decides how the test enters the scene: Level uses the director's Levels mode, the other two its
// SingleRace mode, and Demolition also sets the game's demolition flag.
enum class Match { Race, Demolition, Level };
struct SceneCase {
    const char* scene;
    const char* file;  // its track
    Match match;
};

class ArenaWindow : public WindowFixture, public ::testing::WithParamInterface<SceneCase> {
protected:
    // The test changes process-wide state such as the demolition flag and the loaded scene, so it
    // is put back before the next case runs.
    void TearDown() override { ProcessStart::Restore(); }
};

// Where on the screen a world point shows, if it does and nothing stands in front of it.
bool SeenFrom(const engine::Camera& cam, const Vector3& point, const std::string& expect) {
    Vector3 p = cam.WorldToScreenPoint(point);
    // A point with z of zero or less is not in front of the camera, yet its x and y could still
    // fall inside the 1280 by 720 picture.
    if (p.z <= 0 || p.x < 0 || p.x > 1280 || p.y < 0 || p.y > 720) return false;
    const Vector3 eye = cam.transform().position();
    engine::RaycastHit hit;
    // The ray goes half a metre past the point, so a point held just off a surface still reaches
    // it: at 20 m it is 20.5 m long. Anything nearer is hit first, and its name then does not
    // match.
    if (!engine::Physics::Raycast(eye, (point - eye).normalized(), hit, Vector3::Distance(eye, point) + 0.5f)) return false;
    return hit.collider && hit.collider->gameObject().name == expect;
}

// The share of the picture taken by its commonest colour (16 shades a channel).
double CommonestShare(const Picture& shot) {
    std::map<int, int> counts;
    // Keeps the top four bits of each channel and packs them into one 12-bit key, so near shades
    // count as one: (200, 100, 50) gives 12, 6 and 3, which is key 3171.
    for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3) ++counts[(shot.rgb[i] >> 4) << 8 | (shot.rgb[i + 1] >> 4) << 4 | shot.rgb[i + 2] >> 4];
    int most = 0;
    for (auto& [colour, n] : counts) most = std::max(most, n);
    return static_cast<double>(most) / static_cast<double>(shot.width * shot.height);
}

// Works in two stages: the match first runs without a window until the truck is moving, then a few
// frames are drawn and the last one is examined.
TEST_P(ArenaWindow, TheChaseCameraShowsRoadWallsAndTrucks) {
    const SceneCase& c = GetParam();
    content::RegisterGameContent();
    engine::SceneManager::LoadScene(content::kMenuSceneName);
    Step();
    engine::GameObject* o = Create("HeadlessDirector");
    // The director is created in the menu scene and has to survive the load of the match scene.
    engine::DontDestroyOnLoad(o);
    auto* director = o->AddComponent<HeadlessDirector>();
    director->print = [](const std::string&) {};
    // a demolition match as the lobby enters it once nobody joins: offline, the flag set
    director->mode = c.match == Match::Level ? HeadlessDirector::Mode::Levels : HeadlessDirector::Mode::SingleRace;
    // In a level match the director gets no scene name; the check after the loop makes sure the
    // expected scene was reached all the same.
    director->scene = c.match == Match::Level ? "" : c.scene;
    Step();
    MultiPlayerGame::isDemolition = c.match == Match::Demolition;

    // the start without a window, until the player's truck has been under way for a second
    auto playerCar = [] {
        auto* cars = vehicle::VehicleSceneManager::Instance();
        // Null until the manager exists and a player truck is set, so callers test the result; it
        // is looked up anew each time because scenes change during the start.
        return cars ? cars->activePlayerVehicle.get() : nullptr;
    };
    double rolling = -1;
    // Limits the wait to 60 s of engine time, so a race that never starts ends in a failed check
    // and not in an endless loop.
    while (engine::Time::timeAsDouble() < 60) {
        engine::Engine::get().Tick();
        vehicle::CarController* car = playerCar();
        // Set only once, on the first tick with the start given and the speed above 20. If that is
        // at 12.0 s, the loop ends on the first tick after 13.0 s, even if the truck slows down
        // again.
        if (rolling < 0 && MConstants::isTimeStart && car && car->speed() > 20) rolling = engine::Time::timeAsDouble();
        if (rolling >= 0 && engine::Time::timeAsDouble() > rolling + 1) break;
    }
    ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), c.scene);
    ASSERT_GE(rolling, 0) << "the race never got under way";

    Picture shot;
    int trucksInView = 0, roadSeen = 0, wallsSeen = 0;
    bool playerInView = false;
    render::WindowOptions opts = Options(4);
    opts.afterFrame = [&](long long frame) {
        // Only the last frame counts; the earlier ones give the window time to settle.
        if (frame != opts.frames) return;
        shot = Grab();
        const engine::Camera* cam = engine::Camera::shown();
        if (!cam) return;
        for (vehicle::CarController* car : vehicle::CarController::Enabled()) {
            Vector3 p = cam->WorldToScreenPoint(car->transform().position());
            bool inView = p.z > 0 && p.x > 0 && p.x < 1280 && p.y > 0 && p.y < 720;
            // A bool adds 0 or 1, so this counts the enabled trucks whose position falls inside
            // the picture; one hidden behind something still counts.
            trucksInView += inView;
            if (car == playerCar()) playerInView = inView;
        }
        // both lanes of the road and both walls, every few metres within 80 m of the camera
        std::string error;
        content::TrackLayout t = content::TrackLayout::FromFile(content::ContentDataDir() + "/" + c.file, error);
        const Vector3 eye = cam->transform().position();
        for (size_t i = 0; i < t.centerLine.size(); ++i) {
            if (Vector3::Distance(t.centerLine[i], eye) > 80) continue;
            // On a road 10 m wide these points lie 3 m to each side of the centre line. They are
            // raised 5 cm so that the ray meets the road from above.
            for (float across : {-0.3f, 0.3f}) roadSeen += SeenFrom(*cam, t.acrossAt(i, across * t.widthAt(i)) + Vector3{0, 0.05f, 0}, "Road");
            // Takes a point at half the wall's height and moves it 5 cm towards the road, so on a
            // 10 m road it lies 4.95 m from the centre, just in front of the wall's face.
            for (float side : {-1.0f, 1.0f})
                wallsSeen += SeenFrom(*cam, t.acrossAt(i, side * t.widthAt(i) / 2) + Vector3{0, t.wallHeight * 0.5f, 0} +
                                                t.rightAt(i) * (side * -0.05f), "Walls");
        }
    };
    ASSERT_EQ(render::RunWindowed(opts), render::kWindowedOk);
    engine::Application::ResetForTests();
    if (std::getenv("GM_KEEP_SHOTS"))
        render::Screenshot::WritePng(std::string(c.scene) + ".png", shot.width, shot.height, shot.rgb);

    // An empty picture means the last frame was never grabbed; stopping here also keeps
    // CommonestShare from dividing by zero.
    ASSERT_EQ(shot.width, 1280);
    EXPECT_TRUE(playerInView) << "the chase camera looks at the player's truck";
    EXPECT_GE(trucksInView, 1);
    EXPECT_GE(roadSeen, 3) << "the road ahead";
    EXPECT_GE(wallsSeen, 3) << "the walls beside it";
    EXPECT_GT(shot.DistinctColours(), 1000u);
    // A picture that is mostly sky or one flat surface would have a single shade over half of it.
    EXPECT_LT(CommonestShare(shot), 0.5);
}

// Each row becomes a test of its own, and its track file must describe the same road as its scene,
// because the points to look for are worked out from that file.
const SceneCase kScenes[] = {
    {"StadiumRaceTrack", "stadium.json", Match::Race},
    {"GreenRaceTrack", "green.json", Match::Race},
    {"Track01_Mobile", "mobile.json", Match::Race},
    {"Race_Track_02-2", "canyon.json", Match::Race},
    {"Race_Track_01", "docks.json", Match::Race},
    {"Race_Track_03_Final", "summit.json", Match::Race},
    {"DemolitionArena", "demolition.json", Match::Demolition},
    {"LevelsMode", "quarry.json", Match::Level},  // level 1
};

INSTANTIATE_TEST_SUITE_P(EveryArena, ArenaWindow, ::testing::ValuesIn(kScenes), [](const auto& info) {
    std::string name = info.param.scene;
    // Test names may hold only letters, digits and underscores, so Race_Track_02-2 becomes
    // Race_Track_02_2.
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

}  // namespace
