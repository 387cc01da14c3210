// Every match scene the menus, the lobby and the results name: each builds from its track
// file with the race length, the places, the cameras and the finish a match needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "content/GameContent.h"
#include "content/scenes/ArenaScene.h"
#include "content/scenes/DemolitionClock.h"
#include "content/tracks/TrackLayout.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/ui/Text.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/ProcessStart.h"
#include "game/lobby/MultiPlayerEnemyCreator.h"
#include "game/pickups/CrateSpawner.h"
#include "game/pickups/PickupPlacer.h"
#include "game/match/DemoGameManagers.h"
#include "game/match/SpawnManager.h"
#include "game/race/FinishCameraController.h"
#include "game/race/FinishPointMechanism.h"
#include "game/race/Level.h"
#include "game/race/LevelsManager.h"
#include "game/race/Timer.h"
#include "kits/rooms/RoomService.h"
#include "kits/vehicle/BrakeZone.h"
#include "kits/vehicle/WaypointsContainer.h"
#include "tests/content/ShippedLayout.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// What a truck dropped here lands on first: the road's surface, not a wall top or the ground.
bool OnTheRoad(const Vector3& at) {
    const engine::RaycastHit* top = nullptr;
    auto hits = engine::Physics::RaycastAll(at + Vector3{0, 30, 0}, Vector3::down(), 60);
    for (const engine::RaycastHit& hit : hits)
        if (hit.collider && (!top || hit.point.y > top->point.y)) top = &hit;
    return top && top->collider->gameObject().name == "Road";
}

// A place that stands on the road's surface: the road lies just under it, not over it.
bool Resting(const Vector3& at) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(at + Vector3{0, 0.6f, 0}, Vector3::down(), hit, 1.6f, ~0, engine::QueryTriggerInteraction::Ignore))
        return false;
    return hit.collider->gameObject().name == "Road";
}

class ArenaScenes : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessStart::Restore(5);
        dataDir = std::filesystem::temp_directory_path() / ("gravelmaw-arenas-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        engine::Application::setPersistentDataPath(dataDir.string());
        rooms::RoomService::Instance().client().Reset();
        rooms::RoomService::Instance().client().SetOfflineMode(true);
        content::RegisterGameContent();
    }
    void TearDown() override {
        rooms::RoomService::Instance().client().Reset();
        ProcessStart::Restore();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    // The scene as a match in it starts: the room's multiplayer mode, the demolition flag for
    // the demolition arena.
    static void Load(const std::string& scene) {
        ProcessStart::Restore(5);
        MConstants::CurrentGameMode = MConstants::MULTI_PLAYER;
        MultiPlayerGame::isDemolition = scene == content::kDemolitionScene;
        engine::SceneManager::LoadScene(scene);
        engine::Engine::get().Tick();
        ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), scene);
    }
    std::filesystem::path dataDir;
};

TEST_F(ArenaScenes, EverySceneTheGameNamesIsThere) {
    // the arena menu's four, the results' Retry and the main menu's two, the lobby's demolition
    // arena, and the levels
    for (const char* scene : {"StadiumRaceTrack", "GreenRaceTrack", "Track01_Mobile", "Race_Track_02-2", "Race_Track_01",
                              "Race_Track_03_Final", "DemolitionArena", "LevelsMode"})
        EXPECT_TRUE(engine::SceneManager::Has(scene)) << scene;
    std::set<std::string> files;
    for (const auto& arena : content::kArenaSceneFiles) files.insert(arena.file);
    EXPECT_EQ(files.size(), std::size(content::kArenaSceneFiles)) << "two scenes share a track";
}

TEST_F(ArenaScenes, EachBuildsWithItsRaceLengthPlacesCamerasAndFinish) {
    for (const auto& arena : content::kArenaSceneFiles) {
        SCOPED_TRACE(arena.scene);
        content::TrackLayout layout = content_testing::ShippedLayout(arena.file);
        ASSERT_FALSE(layout.centerLine.empty());
        Load(arena.scene);
        const bool demolition = layout.closedArena;

        LevelsManager* levels = LevelsManager::instance.get();
        ASSERT_NE(levels, nullptr);
        EXPECT_EQ(levels->MultiPlayerMAXRound, layout.raceLength());
        EXPECT_EQ(levels->PlayerLaps, layout.laps);
        DemoGameManagers* manager = DemoGameManagers::Instance.get();
        ASSERT_NE(manager, nullptr);
        // the match races to the scene's length (a demolition match keeps its own and runs on the clock)
        if (!demolition) {
            EXPECT_EQ(manager->MultiPlayerMAXRound, levels->MultiPlayerMAXRound);
        }
        ASSERT_TRUE(manager->waypointsContainer);
        EXPECT_EQ(manager->waypointsContainer->count(), static_cast<int>(layout.waypoints.size()));

        // four starts and the bots' places and lines, all on the road; the origin is not
        SpawnManager* spawns = SpawnManager::s_Instance();
        ASSERT_NE(spawns, nullptr);
        ASSERT_EQ(spawns->spawnPoints.size(), 4u);
        for (auto& p : spawns->spawnPoints) EXPECT_TRUE(OnTheRoad(p->transform().position())) << p->gameObject().name;
        MultiPlayerEnemyCreator* bots = MultiPlayerEnemyCreator::Instance.get();
        ASSERT_NE(bots, nullptr);
        EXPECT_EQ(bots->waypointsContainer.size(), 2u);
        ASSERT_GE(bots->spawnPositions.size(), 2u);
        for (auto& p : bots->spawnPositions) EXPECT_TRUE(OnTheRoad(p->transform().position())) << p->name;
        EXPECT_FALSE(OnTheRoad(Vector3::zero())) << "wrecks wait at the origin";
        ASSERT_GE(levels->randomRespawnPoints.size(), 4u);
        for (auto& p : levels->randomRespawnPoints) EXPECT_TRUE(OnTheRoad(p->transform().position())) << p->name;

        // crates, coins and nitro pads lie on the road's surface, banked or raised as it is
        auto* crates = engine::FindObjectOfType<CrateSpawner>();
        auto* coins = engine::FindObjectOfType<PickupPlacer>();
        ASSERT_NE(crates, nullptr);
        ASSERT_NE(coins, nullptr);
        std::vector<GameObject*> pickups;
        for (auto& p : crates->powerSpawnPoints) pickups.push_back(p.get());
        for (auto& p : coins->places) pickups.push_back(p.get());
        if (GameObject* pads = engine::CurrentScene().Find("NitroPads"))
            for (engine::Transform* pad : pads->transform().children()) pickups.push_back(&pad->gameObject());
        EXPECT_GE(pickups.size(), 6u);
        for (GameObject* p : pickups) EXPECT_TRUE(Resting(p->transform().position())) << p->name;

        // the bots slow down for the sharp bends of every race track
        if (!demolition) {
            EXPECT_GE(engine::CurrentScene().FindObjectsOfType<vehicle::BrakeZone>().size(), 2u);
        }

        // the intro cameras and the finish camera rig
        Level* record = levels->multiPlayer.get();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->CamerasList.size(), 4u);
        ASSERT_TRUE(levels->FinishSToryCamera);
        auto* rig = levels->FinishSToryCamera->GetComponent<FinishCameraController>();
        ASSERT_NE(rig, nullptr);
        EXPECT_EQ(rig->CamerasList.size(), 3u);

        // a race ends at the finish line; the demolition arena on its clock
        auto* finish = engine::FindObjectOfType<FinishPointMechanism>();
        EXPECT_EQ(finish != nullptr, !demolition);
        EXPECT_EQ(record->isTimedMission, demolition);
        if (demolition) {
            EXPECT_EQ(record->time, content::DemolitionSeconds());
            Timer* clock = engine::FindObjectOfType<Timer>();
            ASSERT_NE(clock, nullptr);
            EXPECT_TRUE(clock->timerLabel) << "the clock shows in the HUD";
        }
    }
}

// The demolition arena is a closed bowl: respawn places spread across its floor, away from
// one another, so a wreck comes back somewhere else.
TEST_F(ArenaScenes, TheDemolitionArenaRespawnsWrecksAcrossTheFloor) {
    Load(content::kDemolitionScene);
    LevelsManager* levels = LevelsManager::instance.get();
    ASSERT_NE(levels, nullptr);
    const auto& places = levels->randomRespawnPoints;
    ASSERT_GE(places.size(), 6u);
    float nearest = 1e9f, farthest = 0;
    for (size_t i = 0; i < places.size(); ++i)
        for (size_t j = i + 1; j < places.size(); ++j) {
            float d = Vector3::Distance(places[i]->transform().position(), places[j]->transform().position());
            nearest = std::min(nearest, d);
            farthest = std::max(farthest, d);
        }
    EXPECT_GT(nearest, 15.0f);
    EXPECT_GT(farthest, 100.0f);
}

}  // namespace
