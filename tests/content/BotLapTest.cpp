#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/GameWiring.h"
#include "content/templates/TruckTemplates.h"
#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackLayout.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/ProcessStart.h"
#include "game/lobby/MultiPlayerEnemyCreator.h"
#include "game/match/DemoGameManagers.h"
#include "game/race/PlayerPositionController.h"
#include "kits/rooms/RoomService.h"
#include "kits/vehicle/AIController.h"
#include "kits/vehicle/WaypointsContainer.h"

using engine::Ref;
using engine::Vector3;

namespace {

// An offline race on the stadium track with the real bot trucks: the track, the match
// manager ranking on the race waypoints, and the bot spawner with the scene's lists.
class BotLap : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessStart::Restore(17);
        dataDir = std::filesystem::temp_directory_path() / ("gravelmaw-botlap-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        engine::Application::setPersistentDataPath(dataDir.string());
        rooms::RoomService::Instance().client().Reset();
        content::DefineLayers();
        content::RegisterTruckTemplates();
        content::WireGameHooks();
        MConstants::CurrentGameMode = MConstants::MULTI_PLAYER;
        MultiPlayerGame::isSinglePlayer = true;

        std::string error;
        layout = content::TrackLayout::FromFile(std::string(GM_CONTENT_DIR) + "/stadium.json", error);
        ASSERT_EQ(error, "");

        auto& scene = engine::CurrentScene();
        scene.BeginConstruction();
        content::BuiltTrack track = content::BuildTrack(scene, layout);
        manager = scene.CreateGameObject("GameManager")->AddComponent<DemoGameManagers>();
        manager->waypointsContainer = Ref<vehicle::WaypointsContainer>(track.waypoints);
        spawner = scene.CreateGameObject("MultiPlayerEnemyCreator")->AddComponent<MultiPlayerEnemyCreator>();
        for (const char* name : content::kBotTrucks) spawner->eneyVehicle.push_back(name);
        for (engine::GameObject* p : track.botStarts) spawner->spawnPositions.push_back(Ref<engine::GameObject>(p));
        for (auto* route : track.botRoutes) spawner->waypointsContainer.push_back(Ref<vehicle::WaypointsContainer>(route));
        spawner->aIType = {0, 0};
        scene.EndConstruction();
        // the match has started (the ready countdown is running): the ranking counts
        MConstants::isTimeStart = true;

        MultiPlayerGame::setAIData();
        spawner->CreatAIPlayer();
        for (auto& d : spawner->AiList) {
            ASSERT_TRUE(d);
            bots.push_back(d->gameObject().GetComponent<PlayerPositionController>());
            starts.push_back(d->transform().position());
        }
        ASSERT_EQ(bots.size(), 2u);
    }
    void TearDown() override {
        rooms::RoomService::Instance().client().Reset();
        ProcessStart::Restore();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Frames of one physics step each.
    static void StepGameSeconds(double seconds) {
        double end = engine::Time::timeAsDouble() + seconds;
        while (engine::Time::timeAsDouble() < end) engine::Engine::get().RunFrame(0.02);
    }
    static float Flat(const Vector3& a, const Vector3& b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

    std::filesystem::path dataDir;
    content::TrackLayout layout;
    DemoGameManagers* manager = nullptr;
    MultiPlayerEnemyCreator* spawner = nullptr;
    std::vector<PlayerPositionController*> bots;
    std::vector<Vector3> starts;
};

TEST_F(BotLap, SpawnedBotsLapTheStadiumOnceStartedAndNotBefore) {
    const int waypointsPerLap = static_cast<int>(layout.waypoints.size());

    // the ready countdown: the bots settle on the road and wait on the brake
    StepGameSeconds(4);
    for (size_t i = 0; i < bots.size(); ++i) {
        SCOPED_TRACE("bot " + std::to_string(i));
        EXPECT_EQ(bots[i]->lap, 0);
        EXPECT_EQ(bots[i]->totalWaypointPassed, 0);
        EXPECT_LT(Flat(bots[i]->transform().position(), starts[i]), 0.5f) << "rolled off before the start";
        // race progress took the match's track, not the bot's own line
        EXPECT_EQ(bots[i]->waypointsContainer, manager->waypointsContainer);
    }

    spawner->StartAI();
    std::vector<double> lapTimes(bots.size(), -1);
    const double started = engine::Time::timeAsDouble();
    // ~1.3 km a lap at the bots' pace is under a minute; allow for a scrape along the walls
    while (engine::Time::timeAsDouble() - started < 110) {
        StepGameSeconds(0.5);
        bool all = true;
        for (size_t i = 0; i < bots.size(); ++i) {
            if (lapTimes[i] < 0 && bots[i]->lap >= 1) lapTimes[i] = engine::Time::timeAsDouble() - started;
            all = all && lapTimes[i] >= 0;
        }
        if (all) break;
    }
    for (size_t i = 0; i < bots.size(); ++i) {
        SCOPED_TRACE("bot " + std::to_string(i) + " " + bots[i]->PlayerName);
        EXPECT_GE(lapTimes[i], 0) << "no lap after 110 s; waypoints passed: " << bots[i]->totalWaypointPassed;
        EXPECT_GT(lapTimes[i], 20) << "a lap of ~1.3 km cannot take less";
        EXPECT_GE(bots[i]->totalWaypointPassed, waypointsPerLap);
        // an offline match ranks the bots by their own progress
        EXPECT_GE(bots[i]->TotalDistanecPoints, static_cast<float>(waypointsPerLap));
        std::cout << "[ lap      ] " << bots[i]->PlayerName << ": " << lapTimes[i] << " s\n";
    }

    // the match manager ranks both bots under the names and countries of the line-up
    manager->updatePosition();
    const auto& ranking = manager->aiPlayersLis;
    ASSERT_EQ(ranking.size(), 2u);
    EXPECT_GE(ranking[0]->TotalDistanecPoints, ranking[1]->TotalDistanecPoints);
    const auto& lineUp = *MultiPlayerGame::TempNamesList;
    for (size_t i = 0; i < bots.size(); ++i) {
        EXPECT_EQ(bots[i]->PlayerName, lineUp[i].aiName);
        EXPECT_EQ(bots[i]->playerCountry, lineUp[i].aiCountry);
        EXPECT_TRUE(ranking[0].get() == bots[i] || ranking[1].get() == bots[i]);
    }
    // a bot without its track would have complained on every physics step
    for (const engine::LogLine& line : engine::LogSink::lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
