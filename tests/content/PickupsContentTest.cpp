// Pickups as the game's tracks place them: the layouts' sections or the spread along the
// centre line, in the arena and in every level; the looks, the flames on every truck, the
// nitro sound; and the match's keys for the missile and the nitro.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/scenes/LevelsScene.h"
#include "content/scenes/MenuScene.h"
#include "content/templates/PickupTemplates.h"
#include "content/tracks/TrackArcs.h"
#include "content/tracks/TrackPickups.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayLog.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/testing/TempDirectory.h"
#include "game/combat/PlayerManager.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/ProcessStart.h"
#include "game/core/VehicleKit.h"
#include "game/hud/HudMenuManager.h"
#include "game/match/DemoGameManagers.h"
#include "game/pickups/CrateSpawner.h"
#include "game/pickups/CurrencyPickup.h"
#include "game/pickups/NitroController.h"
#include "game/pickups/NosController.h"
#include "game/pickups/PickupPlacer.h"
#include "game/pickups/ProjectilePickup.h"
#include "game/progress/PlayerDataController.h"
#include "game/race/Level.h"
#include "game/race/LevelsManager.h"
#include "kits/rooms/RoomService.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/MobileButtons.h"
#include "tests/content/OfflineMatch.h"
#include "tests/content/ShippedLayout.h"

using content::TrackLayout;
using content::TrackPickups;
using engine::GameObject;
using engine::Vector3;

namespace {

// Checks pickups at two depths. The TrackPickups tests compute places straight from layout files,
// without a scene, and hold them against the centre line or against TrackArcs. The PickupScenes
// tests enter an offline match and compare what was spawned with the points held by the spawner
// and the placer, then feed keys and tick the engine to see stock, charges and effects change. The
// scene tests work on process-wide state such as the resource registry, the room client and the
// level number, so the fixture restores the process around each test and takes out the sound it
// registered.
TrackLayout Layout(const std::string& file) { return content_testing::ShippedLayout(file); }

// Distance from p to the closed centre line: p is projected onto each segment, the modulo joining
// the last point to the first. For a segment from (0,0,0) to (10,0,0) and p = (4,0,3), s = 40/100
// = 0.4, the nearest point is (4,0,0) and the distance 3. With p = (14,0,3), s = 1.4 is clamped to
// 1, so the end point counts and the distance is 5. Height counts too, and an empty line gives the
// largest float.
float DistanceToLine(const TrackLayout& t, const Vector3& p) {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < t.centerLine.size(); ++i) {
        const Vector3 a = t.centerLine[i], b = t.centerLine[(i + 1) % t.centerLine.size()];
        const Vector3 ab = b - a;
        // The lower bound on the divisor keeps two equal neighbouring points from dividing by
        // zero; s is then 0 and the distance is taken to a.
        const float s = std::clamp(Vector3::Dot(p - a, ab) / std::max(ab.sqrMagnitude(), 1e-6f), 0.0f, 1.0f);
        best = std::min(best, Vector3::Distance(a + ab * s, p));
    }
    return best;
}

TEST(TrackPickups, EveryLayoutGetsCratesCoinsAndPadsOnItsRoadClearOfTheStart) {
    // Goes through the content directory itself, so a layout added there is covered without
    // touching this test; the trace names the file in a failure.
    for (const auto& entry : std::filesystem::directory_iterator(GM_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = entry.path().filename().string();
        SCOPED_TRACE(file);
        TrackLayout t = Layout(file);
        TrackPickups p = TrackPickups::Defaults(t);
        EXPECT_GE(p.missileCrates.size(), 3u);
        EXPECT_LE(p.missileCrates.size(), 8u);
        EXPECT_GE(p.coins.size(), 9u);
        EXPECT_EQ(p.coins.size() % 3, 0u) << "rows of three";
        EXPECT_GE(p.nitroPads.size(), 1u);
        EXPECT_TRUE(p.dropIns);
        // Pointers keep the braced list from copying the three vectors.
        for (const auto* list : {&p.missileCrates, &p.coins, &p.nitroPads})
            for (const TrackLayout::Place& place : *list) {
                // Half the width less a margin of 1: on a road 12 wide, a pickup has to lie less
                // than 5 from the centre line.
                EXPECT_LT(DistanceToLine(t, place.position), t.width / 2 - 1) << "on the road";
                // Measured in a straight line, not along the road, so places just before the
                // finish line are ruled out as well as those just after it.
                EXPECT_GT(Vector3::Distance(place.position, t.finishLine.position), 30.0f) << "clear of the start";
            }
    }
}

TEST(TrackPickups, ALayoutsSectionsSayWhereAndWhatTheyLeaveOutIsSpreadAsUsual) {
    const TrackLayout t = Layout("stadium.json");
    const content::TrackArcs arcs(t.centerLine);
    const TrackPickups usual = TrackPickups::Defaults(t);
    std::string error;
    // One crate is given by distance along the line and side, the other by a plain position; coins
    // are listed but empty, and the nitro pads sit outside the pickups section.
    TrackPickups p = TrackPickups::FromJson(t, R"({
        "offset": [600, 0, 600],
        "pickups": { "missileCrates": [ {"at": 100, "side": 3}, {"position": [1, 2, 3]} ],
                     "coins": [], "dropIns": false },
        "nitroPads": [ {"at": 500} ] })", error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(p.missileCrates.size(), 2u);
    // A place given by distance comes from the layout's own centre line, so the file's offset is
    // not added to it.
    EXPECT_TRUE(p.missileCrates[0].position == arcs.placeAt(100, 3).position);
    EXPECT_TRUE(p.missileCrates[1].position == (Vector3{601, 2, 603})) << "moved by the file's offset";
    // An empty list means no coins at all; a list that is left out falls back to the usual spread.
    EXPECT_TRUE(p.coins.empty());
    EXPECT_FALSE(p.dropIns);
    ASSERT_EQ(p.nitroPads.size(), 1u);
    // With no side given, the pad lies on the centre line, side 0.
    EXPECT_TRUE(p.nitroPads[0].position == arcs.placeAt(500, 0).position);

    // A run from 200 m to 600 m keeps what lies on it.
    p = TrackPickups::FromJson(t, R"({"pickups": {"missileCrates": [{"at": 100}, {"at": 450}]}})", error, 200, 600);
    // The crate at 100 lies before the run and is dropped. The one at 450 stays, and its distance
    // still counts from the start of the line, not from 200.
    ASSERT_EQ(p.missileCrates.size(), 1u);
    EXPECT_TRUE(p.missileCrates[0].position == arcs.placeAt(450, 0).position);

    // Sections left out, or broken, give the usual pickups.
    p = TrackPickups::FromJson(t, "{}", error);
    EXPECT_EQ(p.missileCrates.size(), usual.missileCrates.size());
    EXPECT_EQ(p.nitroPads.size(), usual.nitroPads.size());
    p = TrackPickups::FromJson(t, R"({"pickups": {"missileCrates": [{"side": 2}]}})", error);
    // The entry has a side but neither a distance nor a position. The error is reported and the
    // usual crates are still returned, so a caller gets pickups either way.
    EXPECT_NE(error.find("bad pickups"), std::string::npos);
    EXPECT_EQ(p.missileCrates.size(), usual.missileCrates.size());
}

// --- in the game's scenes ---------------------------------------------------------------------

class PickupScenes : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessStart::Restore(5);
        // Every tick advances a fixed 0.02 s, so frame counts stand for known times: at a time
        // scale of 1, 50 ticks make a second.
        engine::Engine::get().setVirtualFrameSeconds(0.02);
        engine::Application::setPersistentDataPath(dir.path());
        rooms::RoomService::Instance().client().Reset();
        // Made here and kept in the fixture, so that the tests can check that the match manager
        // holds this very clip and not just some clip.
        nitro = engine::AudioClip::Create("Nitro", 1.2f);
        engine::Resources::Register<engine::AudioClip>("Sounds/Nitro", nitro);
        content::RegisterGameContent();
        content::RegisterLevelsScene();
    }
    void TearDown() override {
        engine::Input::ResetForTests();
        // The registry outlives the fixture, so the clip is taken out again before the next test.
        engine::Resources::Unregister<engine::AudioClip>("Sounds/Nitro");
        rooms::RoomService::Instance().client().Reset();
        ProcessStart::Restore();
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::get().Tick();
    }
    static void Enter(const std::string& scene, MConstants::GAME_MODES mode) { content_testing::EnterOfflineMatch(scene, mode); }
    // The pointers belong to the current scene and are a snapshot: fetch them again after a scene
    // change or once objects may have been destroyed.
    template <class T>
    static std::vector<T*> All() {
        return engine::CurrentScene().FindObjectsOfType<T>();
    }
    // The key goes down for one frame and up for the next, so the same key can be pressed twice in
    // a row, as Space is below.
    static void Press(engine::KeyCode key) {
        engine::Input::FeedKey(key, true);
        Step();
        engine::Input::FeedKey(key, false);
        Step();
    }

    // gtest builds a new fixture for each test, so each gets its own TempDirectory, which lives
    // until after TearDown.
    engine::TempDirectory dir{"gravelmaw-pickups"};
    std::shared_ptr<engine::AudioClip> nitro;
};

TEST_F(PickupScenes, TheArenaHasItsCratesCoinsPadsAndFlamesAndTheKeysFireAndBoost) {
    Enter("StadiumRaceTrack", MConstants::MULTI_PLAYER);
    ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "StadiumRaceTrack");
    CrateSpawner* spawner = CrateSpawner::Instance.get();
    ASSERT_NE(spawner, nullptr);
    // One crate per spawn point, neither missing nor doubled; the coins below are held against
    // their placer in the same way.
    EXPECT_EQ(All<ProjectilePickup>().size(), spawner->powerSpawnPoints.size());
    EXPECT_EQ(spawner->m_DropInTemplate, content::kMissileDropIn);
    auto* coins = engine::FindObjectOfType<PickupPlacer>();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(All<CurrencyPickup>().size(), coins->places.size());
    // Also guards the front() call on the pads further down, which needs at least one.
    EXPECT_FALSE(All<NitroController>().empty());
    ASSERT_NE(DemoGameManagers::Instance.get(), nullptr);
    EXPECT_EQ(DemoGameManagers::Instance->nitroSoundClip, nitro);

    // A coin looks like a coin, a crate like a crate, a pad glows.
    auto looks = [](engine::Component* c) { return c->gameObject().GetComponentsInChildren<engine::MeshRenderer>(); };
    EXPECT_GE(looks(All<CurrencyPickup>().front()).size(), 2u);
    EXPECT_GE(looks(All<ProjectilePickup>().front()).size(), 4u);
    bool glows = false;
    // One unlit renderer among the pad's parts is enough to count as glowing.
    for (auto* r : looks(All<NitroController>().front())) glows = glows || r->material.unlit;
    EXPECT_TRUE(glows);

    // Past the countdowns: every truck wears its (unlit) flames.
    while (engine::Time::time() < 16) Step();
    auto trucks = All<PlayerManager>();
    // The exact count also keeps the loop below from passing over an empty list.
    ASSERT_EQ(trucks.size(), 3u);
    for (PlayerManager* truck : trucks) {
        auto* flames = truck->gameObject().GetComponent<NosController>();
        ASSERT_NE(flames, nullptr);
        // Both flame objects are there but switched off, since nobody has used nitro yet.
        EXPECT_FALSE(flames->nosParticles->activeSelf());
        EXPECT_FALSE(flames->defaultParticles->activeSelf());
    }

    // Space fires from the stock; N spends a nitro charge; Shift boosts without spending a
    // second charge on a boost that runs.
    GameObject* truck = VehicleKit::PlayerVehicleObject();
    ASSERT_NE(truck, nullptr);
    auto* combat = truck->GetComponent<PlayerManager>();
    auto* buttons = vehicle::MobileButtons::Instance();
    // A reference into the live player data, so the checks below see what the key presses spend.
    auto& save = PlayerDataController::Instance->playerData;
    combat->m_MissileCollected = 1;
    Press(engine::KeyCode::Space);
    EXPECT_EQ(combat->missileCollected(), 0);
    Press(engine::KeyCode::Space);
    EXPECT_EQ(combat->missileCollected(), 0) << "an empty stock fires nothing";

    // The charges run 3, then 2 after N. Shift during the boost leaves 2, and after the tank is
    // emptied Shift starts a new boost and leaves 1.
    save.NitrosCount = 3;
    Press(engine::KeyCode::N);
    EXPECT_EQ(save.NitrosCount, 2);
    EXPECT_TRUE(buttons->startNitros);
    EXPECT_EQ(HudMenuManager::instance->nitrosCount->text, "x2");
    Press(engine::KeyCode::LeftShift);
    EXPECT_EQ(save.NitrosCount, 2) << "the boost runs already";
    truck->GetComponent<vehicle::CarController>()->nitroAmount = 0;  // the tank runs dry
    Step();
    // The boost has to have ended before the next Shift, or that press would again spend nothing.
    ASSERT_FALSE(buttons->startNitros);
    Press(engine::KeyCode::LeftShift);
    EXPECT_EQ(save.NitrosCount, 1);
    EXPECT_TRUE(truck->GetComponent<NosController>()->flamesShown());
}

// Uses EXPECT checks alone, so a failed one does not skip the lines at the end that put the sound
// registry back.
TEST_F(PickupScenes, CollectionEffectsPlayTheirSoundsWhenTheGameHasThemAndGoAway) {
    engine::Resources::Register<engine::AudioClip>("Sounds/CoinPickup", engine::AudioClip::Create("CoinPickup", 0.4f));
    // Held so that the clip can be registered again at the end; it may be null, which the last
    // line allows for.
    auto missileSound = engine::Resources::Load<engine::AudioClip>("Sounds/MissilePickup");
    engine::Resources::Unregister<engine::AudioClip>("Sounds/MissilePickup");  // a game without that sound
    // Cleared just before the effects appear, so the counts below cover nothing played earlier.
    engine::AudioPlayLog::Clear();
    engine::Prefabs::Instantiate("Effects/CoinCollected", {0, 1, 0});
    engine::Prefabs::Instantiate("Effects/MissileCollected", {5, 1, 0});  // no such sound: silent
    Step();
    EXPECT_EQ(engine::AudioPlayLog::Count("CoinPickup"), 1u);
    // One entry in total shows that the missile effect played nothing, not even a different sound.
    EXPECT_EQ(engine::AudioPlayLog::entries().size(), 1u);
    // 90 ticks of 0.02 s are 1.8 s at a time scale of 1, longer than the coin's 0.4 s clip.
    for (int i = 0; i < 90; ++i) Step();
    EXPECT_EQ(engine::CurrentScene().Find("Effects/CoinCollected"), nullptr) << "spent effects are destroyed";
    EXPECT_EQ(engine::CurrentScene().Find("Effects/MissileCollected"), nullptr);
    engine::Resources::Unregister<engine::AudioClip>("Sounds/CoinPickup");
    if (missileSound) engine::Resources::Register<engine::AudioClip>("Sounds/MissilePickup", missileSound);
}

TEST_F(PickupScenes, EachLevelHasPickupsAlongItsRunAndOnlyThePlayedOneSpawnsThem) {
    for (int number : {1, 8, 15}) {
        SCOPED_TRACE("level " + std::to_string(number));
        // Number and level mode are set before Enter, because EnterOfflineMatch sets the game mode
        // but neither of these.
        MConstants::CurrentLevelNumber = number;
        MultiPlayerGame::isLevelMode = true;
        Enter(MConstants::Env_1, MConstants::LEVEL);
        LevelsManager* levels = LevelsManager::instance.get();
        ASSERT_NE(levels, nullptr);
        for (const auto& level : levels->Levels) {
            // The true searches inactive objects too, which the levels not being played need; the
            // lookup of the played level's spawner below does without it.
            auto* spawner = level->gameObject().GetComponentInChildren<CrateSpawner>(true);
            ASSERT_NE(spawner, nullptr) << level->gameObject().name;
            EXPECT_GE(spawner->powerSpawnPoints.size(), 1u);
        }
        CrateSpawner* played = levels->CurrentLevel()->gameObject().GetComponentInChildren<CrateSpawner>();
        // Each level carries a spawner of its own, so the shared Instance has to be the played
        // level's and not whichever was built last.
        EXPECT_EQ(CrateSpawner::Instance.get(), played);
        EXPECT_EQ(All<ProjectilePickup>().size(), played->powerSpawnPoints.size()) << "the other levels' crates wait";
        EXPECT_EQ(DemoGameManagers::Instance->nitroSoundClip, nitro);
        // Drops this pass's room, so that the next level joins one from a reset client.
        rooms::RoomService::Instance().client().Reset();
    }
}

}  // namespace
