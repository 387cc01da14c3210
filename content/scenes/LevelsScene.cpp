#include "content/scenes/LevelsScene.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "content/scenes/ArenaScene.h"
#include "content/scenes/MatchHud.h"
#include "content/scenes/MatchPresentation.h"
#include "content/templates/EffectTemplates.h"
#include "content/templates/GarageData.h"
#include "content/templates/PickupTemplates.h"
#include "content/templates/TruckTemplates.h"
#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackLayout.h"
#include "content/tracks/TrackPickups.h"
#include "content/ui/UiBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/ObjectPool.h"
#include "game/core/MConstants.h"
#include "game/hud/HudMenuManager.h"
#include "game/lobby/MultiPlayerEnemyCreator.h"
#include "game/match/DemoGameManagers.h"
#include "game/match/VehicleSpawner.h"
#include "game/presentation/parentnull.h"
#include "game/race/CheckPoint.h"
#include "game/race/CheckPointController.h"
#include "game/race/FinishCameraController.h"
#include "game/race/Level.h"
#include "game/race/LevelVehicleSpawner.h"
#include "game/race/LevelsManager.h"
#include "game/race/PlayerPositionController.h"
#include "game/race/SkyMaterial.h"
#include "game/results/GameOverMenuManager.h"
#include "kits/minimap/MiniMap.h"
#include "kits/rooms/CountdownTimer.h"
#include "kits/vehicle/AIController.h"
#include "kits/vehicle/MobileButtons.h"
#include "kits/vehicle/VehicleCamera.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "kits/vehicle/WaypointsContainer.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;
using Place = TrackLayout::Place;

// --- the ladder ------------------------------------------------------------------------------

// One level: where on which track it starts and finishes, how the field lines up and how
// hard the rivals push. Arc positions are metres along the lap from the layout's start line.
struct LevelPlan {
    const char* track;  // layout file in the data folder
    float startAt;      // the player's start
    float length;       // from the start to the finish, at most one lap
    int checkpoints;    // gates passed in turn, the finish being the last
    float headStart;    // metres the player starts ahead of the pack's front row (negative: inside it)
    int rivals;         // rival cars, released one a second after the start
    float rivalPace;    // share of their top speed the rivals drive at
};

// Early levels are short sprints with a head start against easy-going rivals; later ones run
// longer, put the player inside the pack and field more and faster rivals. Starts sit on
// straights with room for the pack behind them.
constexpr LevelPlan kLadder[] = {
    {"quarry.json", -40, 240, 3, 30, 2, 0.80f},
    {"quarry.json", 330, 330, 3, 20, 2, 0.82f},
    {"green.json", -30, 600, 4, 12, 2, 0.85f},
    {"harbour.json", 200, 450, 4, 0, 2, 0.86f},
    {"mobile.json", -30, 520, 4, 0, 2, 0.88f},
    {"quarry.json", -30, 690, 5, -8, 2, 0.88f},
    {"harbour.json", 840, 600, 5, -8, 2, 0.90f},
    {"stadium.json", -100, 700, 5, -8, 2, 0.90f},
    {"green.json", -30, 900, 6, -14, 3, 0.92f},
    {"stadium.json", 560, 800, 5, -14, 3, 0.92f},
    {"summit.json", -30, 800, 6, -14, 3, 0.94f},
    {"harbour.json", 520, 920, 6, -20, 3, 0.95f},
    {"mobile.json", -30, 1000, 6, -20, 3, 0.96f},
    {"summit.json", -30, 1200, 7, -26, 3, 0.98f},
    {"stadium.json", -60, 1300, 8, -26, 3, 1.00f},
};

// The starting grid: the player in the middle of the road, the pack in two lanes behind one
// another; the bot spawner's two bots take the pack's front row, the rivals the rows behind.
constexpr float kLaneOffset = 6;
constexpr float kRowGap = 14;
constexpr int kBotPlaces = 2;
// The level's race waypoints are also the line the player's truck is driven on when nobody
// is at the wheel, so they lie close enough to follow the bends. (One counts as passed within
// 40 units: the ranking then counts the waypoints up to 40 units ahead of each truck.)
constexpr float kWaypointGap = 25;
constexpr float kBotLineStep = 10;

struct Rival {
    const char* name;
    const char* country;
};
constexpr Rival kRivals[] = {{"Dusty Dan", "US"}, {"Crank", "GB"}, {"Mad Molly", "AU"},
                             {"Tin Tom", "DE"},   {"Gearjaw", "RU"}, {"Rustle", "BR"}};

const Color kAmber{1.0f, 0.78f, 0.2f, 1};
const Color kGateColour{0.95f, 0.45f, 0.08f, 1};
const Color kFinishColour{0.95f, 0.95f, 0.95f, 1};

// --- a point on the centre line by its distance along the lap ---------------------------------

class CentreLine {
public:
    explicit CentreLine(const std::vector<Vector3>& loop) : loop_(loop), arc_(loop.size() + 1, 0) {
        for (size_t i = 0; i < loop.size(); ++i)
            arc_[i + 1] = arc_[i] + Vector3::Distance(loop[i], loop[(i + 1) % loop.size()]);
    }
    float lap() const { return arc_.back(); }

    Vector3 pointAt(float at) const {
        at = std::fmod(at, lap());
        if (at < 0) at += lap();
        size_t i = static_cast<size_t>(std::upper_bound(arc_.begin(), arc_.end(), at) - arc_.begin());
        i = std::clamp<size_t>(i, 1, loop_.size()) - 1;
        float segment = arc_[i + 1] - arc_[i];
        float t = segment > 0 ? (at - arc_[i]) / segment : 0;
        return Vector3::LerpUnclamped(loop_[i], loop_[(i + 1) % loop_.size()], t);
    }
    Vector3 directionAt(float at) const { return (pointAt(at + 1) - pointAt(at - 1)).normalized(); }

    // A place `side` metres to the right of the line, facing the way the road is driven.
    Place placeAt(float at, float side) const {
        Vector3 heading = directionAt(at);
        Vector3 right = Vector3{heading.z, 0, -heading.x}.normalized();
        return {pointAt(at) + right * side, Quaternion::LookRotation(heading)};
    }

private:
    const std::vector<Vector3>& loop_;
    std::vector<float> arc_;
};

// The pack's places: the front row `headStart` metres behind the player's start, two lanes.
Place packPlace(const CentreLine& line, const LevelPlan& plan, int slot) {
    const float row = static_cast<float>(slot / 2);
    const float side = slot % 2 == 0 ? -kLaneOffset : kLaneOffset;
    return line.placeAt(plan.startAt - plan.headStart - row * kRowGap, side);
}

// The layout as this level drives it: race waypoints and bot lines that begin at the level's
// start, the player's start, the bots' places and the finish.
TrackLayout levelTrack(const TrackLayout& layout, const CentreLine& line, const LevelPlan& plan) {
    TrackLayout t = layout;
    const float lap = line.lap();
    const int waypoints = std::max(3, static_cast<int>(lap / kWaypointGap));
    t.waypoints.clear();
    for (int k = 1; k <= waypoints; ++k) t.waypoints.push_back(line.pointAt(plan.startAt + lap * k / waypoints));
    t.botRoutes.clear();
    const int steps = std::max(12, static_cast<int>(lap / kBotLineStep));
    for (float side : {-kLaneOffset, kLaneOffset}) {
        std::vector<Vector3> route;
        for (int i = 1; i <= steps; ++i) route.push_back(line.placeAt(plan.startAt + lap * i / steps, side).position);
        t.botRoutes.push_back(route);
    }
    t.spawnPoints = {line.placeAt(plan.startAt, 0)};
    t.botStarts.clear();
    for (int slot = 0; slot < kBotPlaces; ++slot) t.botStarts.push_back(packPlace(line, plan, slot));
    t.respawnPoints.clear();
    t.finishLine = line.placeAt(plan.startAt + plan.length, 0);
    return t;
}

// --- level objects ----------------------------------------------------------------------------

void visual(GameObject& o, engine::PrimitiveType type, Vector3 size, Color colour, Vector3 centre = Vector3::zero()) {
    auto* r = o.AddComponent<engine::MeshRenderer>(type, size, colour);
    r->center = centre;
}

GameObject* cameraObject(engine::Scene& scene, const std::string& name, const Vector3& at, const Vector3& lookAt,
                         engine::Transform* parent) {
    GameObject* o = scene.CreateGameObject(name, parent);
    o->transform().setPosition(at);
    o->transform().LookAt(lookAt);
    o->AddComponent<engine::Camera>()->depth = 1;  // drawn over the kit camera while shown
    o->SetActive(false);
    return o;
}

// A gate across the road: a trigger held clear of the road and the walls, two posts and a
// banner, and the reset point it sets (on the road, facing on).
CheckPoint* gate(engine::Scene& scene, engine::Transform& level, const std::string& name, const Place& at,
                 const TrackLayout& layout, bool finish) {
    GameObject* o = scene.CreateGameObject(name, &level);
    o->transform().SetPositionAndRotation(at.position + Vector3{0, 2.5f, 0}, at.rotation);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->setSize({layout.width - 1, 3.8f, 4});
    box->setIsTrigger(true);
    o->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
    auto* checkpoint = o->AddComponent<CheckPoint>();
    checkpoint->isFinishPoint = finish;

    const Color colour = finish ? kFinishColour : kGateColour;
    const float postX = layout.width / 2 + layout.wallThickness / 2;
    for (float side : {-1.0f, 1.0f}) {
        GameObject* post = scene.CreateGameObject(side < 0 ? "LeftPost" : "RightPost", &o->transform());
        post->transform().setLocalPosition({side * postX, 0.5f, 0});
        visual(*post, engine::PrimitiveType::Box, {0.6f, 6, 0.6f}, colour);
    }
    GameObject* banner = scene.CreateGameObject("Banner", &o->transform());
    banner->transform().setLocalPosition({0, 3.5f, 0});
    visual(*banner, engine::PrimitiveType::Box, {layout.width + 2 * layout.wallThickness, 1.2f, 0.3f}, colour);

    GameObject* reset = scene.CreateGameObject("ResetPoint", &o->transform());
    reset->transform().setLocalPosition({0, -2.5f, 0});
    checkpoint->target = Ref<GameObject>(reset);
    return checkpoint;
}

// The chain of gates, each armed by the one before; only the first is armed at the start.
// The finish shows a banner while the player's finish plays out.
void buildCheckpoints(engine::Scene& scene, Level& level, const CentreLine& line, const LevelPlan& plan,
                      const TrackLayout& layout) {
    engine::Transform& root = level.transform();
    std::vector<CheckPoint*> chain;
    for (int k = 1; k <= plan.checkpoints; ++k) {
        const bool finish = k == plan.checkpoints;
        const Place at = line.placeAt(plan.startAt + plan.length * k / plan.checkpoints, 0);
        chain.push_back(gate(scene, root, finish ? "Finish" : "CheckPoint" + std::to_string(k), at, layout, finish));
        chain.back()->gameObject().GetComponent<engine::BoxCollider>()->setEnabled(k == 1);
    }
    for (size_t i = 0; i + 1 < chain.size(); ++i) chain[i]->nextPoint = Ref<GameObject>(&chain[i + 1]->gameObject());

    CheckPoint* finish = chain.back();
    GameObject* banner = scene.CreateGameObject("FinishBanner", &root);
    banner->transform().SetPositionAndRotation(finish->transform().position() + Vector3{0, 6, 0}, finish->transform().rotation());
    visual(*banner, engine::PrimitiveType::Box, {layout.width, 2.5f, 0.4f}, kAmber);
    banner->SetActive(false);
    finish->nextPoint = Ref<GameObject>(banner);
}

void buildIntroCameras(engine::Scene& scene, Level& level, const Place& start) {
    const Vector3 views[4] = {{30, 12, 40}, {-25, 6, 10}, {0, 30, -60}, {8, 3, -30}};
    const Vector3 focus = start.position + Vector3{0, 1, 0};
    for (int i = 0; i < 4; ++i) {
        GameObject* cam = cameraObject(scene, "IntroCamera" + std::to_string(i + 1), start.position + start.rotation * views[i],
                                       focus, &level.transform());
        level.CamerasList.push_back(Ref<GameObject>(cam));
    }
}

// The rival cars wait in the pack, drivers off, until the race start releases them. They
// leave the level's hierarchy when they wake (parentnull): the checkpoints and the finish
// camera take a truck to be the root of its own hierarchy. Each waits on a place of its own,
// so that one leaving never disturbs the switching-on of the level's other objects.
void buildRivals(engine::Scene& scene, Level& level, const CentreLine& line, const LevelPlan& plan, int number,
                 const std::vector<vehicle::WaypointsContainer*>& lines) {
    for (int i = 0; i < plan.rivals; ++i) {
        const Place at = packPlace(line, plan, kBotPlaces + i);
        GameObject* place = scene.CreateGameObject("RivalPlace" + std::to_string(i + 1), &level.transform());
        place->transform().SetPositionAndRotation(at.position, at.rotation);
        const char* truck = kBotTrucks[static_cast<size_t>(i) % std::size(kBotTrucks)];
        GameObject* car = engine::Prefabs::Instantiate(truck, at.position + Vector3::up(), at.rotation, &place->transform());
        if (!car) continue;
        car->AddComponent<parentnull>();
        auto* driver = car->GetComponent<vehicle::AIController>();
        if (!driver) continue;
        // the rival keeps to the line of its lane (left lanes are even places)
        driver->waypointsContainer = Ref<vehicle::WaypointsContainer>(lines[static_cast<size_t>(i) % lines.size()]);
        driver->speedFactor = plan.rivalPace;
        if (auto* progress = car->GetComponent<PlayerPositionController>()) {
            const Rival& who = kRivals[static_cast<size_t>(number * 2 + i) % std::size(kRivals)];
            progress->PlayerName = who.name;
            progress->playerCountry = who.country;
        }
        level.smartCarList.push_back(Ref<engine::Component>(driver));
    }
}

struct BuiltLevel {
    Level* level = nullptr;
    std::vector<vehicle::WaypointsContainer*> botLines;
};

// One level under its own root object, switched off until the levels manager picks it.
BuiltLevel buildLevel(engine::Scene& scene, int number, const LevelPlan& plan, const TrackLayout& layout) {
    BuiltLevel out;
    GameObject* root = scene.CreateGameObject("Level " + std::to_string(number));
    root->SetActive(false);
    Level* level = root->AddComponent<Level>();
    out.level = level;

    CentreLine line(layout.centerLine);
    LevelPlan fitted = plan;
    fitted.length = std::min(plan.length, line.lap());
    TrackLayout track = levelTrack(layout, line, fitted);
    BuiltTrack built = BuildTrack(scene, track);
    built.root->transform().SetParent(&root->transform(), true);

    level->LastKnownPosition = Ref<GameObject>(built.spawnPoints.front());
    level->myWayPointsContainerForLevelsMode = Ref<vehicle::WaypointsContainer>(built.waypoints);
    for (GameObject* p : built.botStarts) level->aiCarsSpawnPoints.push_back(Ref<GameObject>(p));
    out.botLines = built.botRoutes;

    buildCheckpoints(scene, *level, line, fitted, track);
    buildIntroCameras(scene, *level, track.spawnPoints.front());
    buildRivals(scene, *level, line, fitted, number, built.botRoutes);
    AddTrackPickups(scene, track, ContentDataDir() + "/" + plan.track, &root->transform(), fitted.startAt, fitted.startAt + fitted.length);
    return out;
}

// --- scene-wide pieces -----------------------------------------------------------------------

std::vector<SkyMaterial> skies() {
    SkyMaterial day;  // the default colours: a clear noon
    SkyMaterial dusk;
    dusk.skyTopColor = Color(0.26f, 0.2f, 0.42f, 1);
    dusk.skyHorizonColor = Color(0.96f, 0.58f, 0.33f, 1);
    dusk.groundColor = Color(0.3f, 0.23f, 0.19f, 1);
    SkyMaterial overcast;
    overcast.skyTopColor = Color(0.46f, 0.5f, 0.55f, 1);
    overcast.skyHorizonColor = Color(0.7f, 0.72f, 0.74f, 1);
    overcast.groundColor = Color(0.33f, 0.33f, 0.32f, 1);
    return {day, dusk, overcast};
}

void buildFinishCameraRig(engine::Scene& scene, LevelsManager& levels) {
    GameObject* rig = scene.CreateGameObject("FinishStoryCamera", &levels.transform());
    auto* tour = rig->AddComponent<FinishCameraController>();
    const Vector3 views[3] = {{6, 2.5f, 10}, {-7, 3, -6}, {0, 9, 16}};
    for (int i = 0; i < 3; ++i) {
        GameObject* cam = cameraObject(scene, "FinishCamera" + std::to_string(i + 1), views[i], Vector3::zero(), &rig->transform());
        cam->transform().setLocalPosition(views[i]);
        cam->transform().LookAt(rig->transform().position());
        tour->CamerasList.push_back(Ref<GameObject>(cam));
    }
    rig->SetActive(false);
    levels.FinishSToryCamera = Ref<GameObject>(rig);
}

void buildVehicleKit(engine::Scene& scene) {
    scene.CreateGameObject("VehicleSceneManager")->AddComponent<vehicle::VehicleSceneManager>();
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 62;
    camera->farClipPlane = 2500;
    cam->AddComponent<vehicle::VehicleCamera>()->camera = Ref<engine::Component>(camera);
    scene.CreateGameObject("MobileButtons")->AddComponent<vehicle::MobileButtons>();
}

// The race results panel inside the HUD's game-over object: the place, the rewards, the win
// or fail line, Retry and Continue, the advert notice and the rating offer.
void buildRaceResults(HudMenuManager& hud) {
    using namespace content::ui;
    GameObject* panelObj = hud.gameOverMenu.get();
    if (!panelObj) return;
    engine::Transform& panel = panelObj->transform();
    auto* results = panelObj->AddComponent<GameOverMenuManager>();
    Panel(panel, "Backdrop", Color(0.03f, 0.03f, 0.05f, 0.9f), kCentre, {0, 0}, {900, 600});

    GameObject* menu = Fill(panel, "Menu");
    engine::Transform& m = menu->transform();
    results->GameOverMenu = Ref<GameObject>(menu);
    Label(m, "Title", "RACE OVER", 56, kAmber, kTop, {0, -24}, {800, 70});
    results->playerPositionText = Ref<engine::Text>(Label(m, "Place", "", 44, Color::white(), kTop, {0, -110}, {800, 60}));

    GameObject* racing = Element(m, "RacingModeUI", kCentre, {0, 10}, {800, 200});
    results->racingModeUi = Ref<GameObject>(racing);
    engine::Transform& r = racing->transform();
    Label(r, "GoldCaption", "GOLD", 26, kAmber, kTopLeft, {80, 0}, {300, 40});
    results->goldReward = Ref<engine::Text>(Label(r, "Gold", "", 40, Color::white(), kTopLeft, {80, -40}, {300, 56}));
    Label(r, "CashCaption", "CASH", 26, kAmber, kTopRight, {-80, 0}, {300, 40});
    results->cashReward = Ref<engine::Text>(Label(r, "Cash", "", 40, Color::white(), kTopRight, {-80, -40}, {300, 56}));
    GameObject* win = Element(r, "WinUI", kBottom, {0, 10}, {800, 60});
    Label(win->transform(), "Text", "LEVEL CLEARED", 34, Color(0.35f, 0.9f, 0.4f, 1), kCentre, {0, 0}, {800, 60});
    results->winUi = Ref<GameObject>(win);
    GameObject* fail = Element(r, "FailUI", kBottom, {0, 10}, {800, 60});
    Label(fail->transform(), "Text", "FINISH FIRST TO CLEAR THE LEVEL", 30, Color(0.95f, 0.35f, 0.3f, 1), kCentre, {0, 0}, {800, 60});
    fail->SetActive(false);
    results->failUi = Ref<GameObject>(fail);

    GameObject* timed = Element(m, "TimeModeUI", kCentre, {0, 10}, {800, 200});
    results->goldRewardForTimeMode = Ref<engine::Text>(Label(timed->transform(), "Gold", "", 40, Color::white(), kTopLeft, {80, -40}, {300, 56}));
    results->cashRewardForTimeMode = Ref<engine::Text>(Label(timed->transform(), "Cash", "", 40, Color::white(), kTopRight, {-80, -40}, {300, 56}));
    timed->SetActive(false);
    results->timeModeUi = Ref<GameObject>(timed);

    Ref<GameOverMenuManager> self(results);
    ButtonWithLabel(m, "Retry", "RETRY", kBottom, {-170, 40}, {280, 76})->onClick.Subscribe([self] {
        if (auto* s = self.get()) s->Retry();
    });
    ButtonWithLabel(m, "Continue", "CONTINUE", kBottom, {170, 40}, {280, 76})->onClick.Subscribe([self] {
        if (auto* s = self.get()) s->Continue();
    });

    GameObject* advert = Element(panel, "ViewAdvertisment", kCentre, {0, 0}, {800, 120});
    Label(advert->transform(), "Text", "AN ADVERT FOLLOWS...", 40, Color::white(), kCentre, {0, 0}, {800, 120});
    advert->SetActive(false);
    results->ViewAdvertisment = Ref<GameObject>(advert);

    GameObject* rate = Element(panel, "RateUsUI", kCentre, {0, 0}, {700, 300});
    Panel(rate->transform(), "Back", Color(0.1f, 0.1f, 0.14f, 0.97f), kCentre, {0, 0}, {700, 300});
    Label(rate->transform(), "Text", "ENJOYING GRAVELMAW? RATE US!", 34, kAmber, kTop, {0, -40}, {660, 60});
    Ref<GameObject> rateRef(rate);
    ButtonWithLabel(rate->transform(), "Later", "LATER", kBottom, {0, 30}, {240, 70})->onClick.Subscribe([rateRef] {
        if (auto* o = rateRef.get()) o->SetActive(false);
    });
    rate->SetActive(false);
    results->RateUsUI = Ref<GameObject>(rate);
}

// The HUD's reset button (shown in level mode) puts a stuck truck back at the reset point.
void buildResetButton(HudMenuManager& hud, LevelVehicleSpawner& spawner) {
    GameObject* button = hud.resetCarButton.get();
    if (!button) return;
    button->AddComponent<engine::Image>()->color = Color(0.12f, 0.12f, 0.14f, 0.85f);
    ui::Label(button->transform(), "Text", "RESET", 26, Color::white(), ui::kCentre, {0, 0}, {150, 70});
    Ref<LevelVehicleSpawner> target(&spawner);
    button->AddComponent<engine::Button>()->onClick.Subscribe([target] {
        if (auto* s = target.get()) s->ResetCar();
    });
}

// Reads each layout file once; an unreadable one is logged and its levels are left out.
const TrackLayout* layoutFor(const std::string& file, std::map<std::string, TrackLayout>& cache) {
    auto it = cache.find(file);
    if (it != cache.end()) return it->second.centerLine.empty() ? nullptr : &it->second;
    std::string error;
    TrackLayout layout = TrackLayout::FromFile(ContentDataDir() + "/" + file, error);
    if (!error.empty()) engine::Debug::LogError(error);
    const TrackLayout& kept = cache[file] = error.empty() ? layout : TrackLayout{};
    return kept.centerLine.empty() ? nullptr : &kept;
}

void buildLevelsScene(engine::Scene& scene) {
    GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform().setRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<engine::Light>();

    // Every level is built (switched off); the levels manager switches on the chosen one.
    std::map<std::string, TrackLayout> layouts;
    std::vector<BuiltLevel> ladder;
    for (size_t i = 0; i < std::size(kLadder); ++i) {
        const TrackLayout* layout = layoutFor(kLadder[i].track, layouts);
        if (!layout) return;
        ladder.push_back(buildLevel(scene, static_cast<int>(i) + 1, kLadder[i], *layout));
    }

    GameObject* levelsObj = scene.CreateGameObject("LevelsManager");
    auto* levels = levelsObj->AddComponent<LevelsManager>();
    for (const BuiltLevel& l : ladder) levels->Levels.push_back(Ref<Level>(l.level));
    // a level is a single run from its start to its finish
    levels->PlayerLaps = 1;
    levels->currentLevelsNumbersOfLaps = 1;
    levels->skyMats = skies();
    buildFinishCameraRig(scene, *levels);
    levels->miniMap = Ref<engine::Component>(scene.CreateGameObject("MiniMap")->AddComponent<minimap::MiniMap>());

    scene.CreateGameObject("CheckPointController")->AddComponent<CheckPointController>();
    buildVehicleKit(scene);

    // The kit's level spawner clears the last level's finish braking and serves the reset
    // button; the match manager's spawner puts the truck on the level's start.
    auto* levelSpawner = scene.CreateGameObject("LevelVehicleSpawner")->AddComponent<LevelVehicleSpawner>();
    auto* spawner = scene.CreateGameObject("VehicleSpawner")->AddComponent<VehicleSpawner>();
    for (const GarageTruck& t : kGarageTrucks) {
        levelSpawner->selectableVehicles.push_back(VehicleSpawner::NetworkedTemplateName(t.name));
        spawner->selectableVehicles.push_back(t.name);
    }

    // The bot spawner puts its two bots on the level's bot places; they drive the lines of
    // the level being played.
    auto* bots = scene.CreateGameObject("MultiPlayerEnemyCreator")->AddComponent<MultiPlayerEnemyCreator>();
    for (const char* name : kBotTrucks) bots->eneyVehicle.push_back(name);
    const int current = MConstants::CurrentLevelNumber;
    if (current >= 1 && current <= static_cast<int>(ladder.size()))
        for (auto* line : ladder[static_cast<size_t>(current - 1)].botLines)
            bots->waypointsContainer.push_back(Ref<vehicle::WaypointsContainer>(line));
    bots->aIType = {0, 0};

    auto* pool = scene.CreateGameObject("ObjectPool")->AddComponent<ObjectPool>();
    pool->objectTemplates = PooledTemplateNames();
    pool->amountToBuffer = PooledBufferSizes();

    MatchHud hud = BuildMatchHud(scene);
    if (auto* menu = scene.FindObjectOfType<HudMenuManager>(true)) {
        buildRaceResults(*menu);
        buildResetButton(*menu, *levelSpawner);
    }
    scene.CreateGameObject("StartCountdown")->AddComponent<rooms::CountdownTimer>()->Text = hud.startCountdownText;

    GameObject* managerObj = scene.CreateGameObject("GameManager");
    auto* manager = managerObj->AddComponent<DemoGameManagers>();
    manager->vehicleSpawner = Ref<VehicleSpawner>(spawner);
    manager->levelManager = Ref<LevelsManager>(levels);
    manager->mLoadingScreen = hud.loadingScreen;
    manager->m_EndGameUiParent = hud.resultsParent;
    manager->audioSource = Ref<engine::AudioSource>(managerObj->AddComponent<engine::AudioSource>());
    manager->nitroSoundClip = NitroSound();
    AddMatchPresentation(scene);
}

}  // namespace

int LevelCount() { return static_cast<int>(std::size(kLadder)); }
const char* LevelLayout(int number) { return number >= 1 && number <= LevelCount() ? kLadder[number - 1].track : ""; }

void RegisterLevelsScene() { engine::SceneManager::Register(MConstants::Env_1, buildLevelsScene); }

}  // namespace content
