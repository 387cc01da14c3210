/*
 * Gives match tests a complete arena scene and the means to run it frame by frame. SetUp resets
 * the process-wide state and registers a truck prefab; a test then calls BuildMatchScene and
 * usually joins a room before it starts the match by itself or lets the countdown do so. The step
 * helpers advance frames by a count, by the game clock, by the real-time clock or until a
 * condition holds. The scene pointers are null until BuildMatchScene has filled them.
 */
#pragma once
// A match scene on the offline room (or on an in-process server), built the way the arena
// scenes build it: match manager, spawner and spawn points, ready countdown, levels manager,
// HUD texts, the start countdown and the save controller.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/combat/PlayerManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/MConstants.h"
#include "game/core/NetworkedTruck.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/ProcessStart.h"
#include "game/hud/HudMenuManager.h"
#include "game/match/DemoGameManagers.h"
#include "game/match/EliminationModeController.h"
#include "game/match/ReadyToGO.h"
#include "game/match/SpawnManager.h"
#include "game/match/VehicleSpawner.h"
#include "game/progress/PlayerDataController.h"
#include "game/race/LevelsManager.h"
#include "game/race/PlayerPositionController.h"
#include "kits/rooms/CountdownTimer.h"
#include "kits/rooms/NetworkView.h"
#include "kits/rooms/RoomService.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/CarWheel.h"
#include "kits/vehicle/NetworkSync.h"

class MatchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessStart::Restore(3);
        // The process id and the test's name keep the save files apart when several test processes
        // run at the same time.
        dataDir = std::filesystem::temp_directory_path() /
                  ("gravelmaw-match-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        engine::Application::setPersistentDataPath(dataDir.string());
        // The room service is one instance for the whole process, so a room joined by an earlier
        // test has to be dropped before this one starts.
        rooms::RoomService::Instance().client().Reset();
        // A real truck: chassis, rigid body, car controller and wheels, synced on the room.
        engine::Prefabs::Register("Trucks/Truck0", [](engine::GameObject& root) {
            auto* box = root.AddComponent<engine::BoxCollider>();
            box->setSize({2.5f, 1.8f, 6.4f});
            // With a height of 1.8 and its centre at 1.6, the box reaches from 0.7 to 2.5 above
            // the truck's origin, which leaves the wheels room below the chassis.
            box->setCenter({0, 1.6f, 0});
            root.AddComponent<engine::Rigidbody>();
            auto* car = root.AddComponent<vehicle::CarController>();
            car->centerOfMass = engine::Vector3{0, 1.0f, 0};
            for (int i = 0; i < 4; ++i) {
                auto* w = root.scene().CreateGameObject("Wheel" + std::to_string(i), &root.transform());
                // Even indexes go to the left and odd ones to the right, the first two in front
                // and the rest at the back. Wheel 1, for example, sits at x 1.1 and z 2.2 and,
                // being below 2, is one of the two that steer.
                w->transform().setLocalPosition({i % 2 ? 1.1f : -1.1f, 1.0f, i < 2 ? 2.2f : -2.2f});
                w->AddComponent<vehicle::CarWheel>()->steer = i < 2;
            }
            root.AddComponent<rooms::NetworkView>();
            root.AddComponent<vehicle::NetworkSync>();
            root.AddComponent<NetworkedTruck>();
            root.AddComponent<PlayerPositionController>();
            root.AddComponent<PlayerManager>();
        });
        MConstants::CurrentGameMode = MConstants::MULTI_PLAYER;
    }
    void TearDown() override {
        // Leaves the room before the save directory goes, so that no later test inherits the
        // connection.
        rooms::RoomService::Instance().client().Reset();
        ProcessStart::Restore();
        std::error_code ec;
        // The overload with an error code does not throw, so a file that cannot be deleted does
        // not turn a passed test into a failure.
        std::filesystem::remove_all(dataDir, ec);
    }

    // Looks the current scene up at each call and keeps no pointer, so the helpers still work
    // after a scene change.
    engine::Scene& scene() { return engine::CurrentScene(); }
    engine::GameObject* Create(const std::string& name, engine::Transform* parent = nullptr) {
        return scene().CreateGameObject(name, parent);
    }
    engine::Text* Label(const std::string& name) { return Create(name)->AddComponent<engine::Text>(); }

    // Builds the scene's objects; components wake once everything is set.
    void BuildMatchScene(int spawnPointCount = 3) {
        // From here to EndConstruction the order of the objects is free, since references between
        // them are set before any component wakes.
        scene().BeginConstruction();
        Create("SaveController")->AddComponent<PlayerDataController>();
        auto* ground = Create("Ground");
        ground->transform().setPosition({0, -1, 0});
        // The slab is 2 high and centred at y -1, which puts its top at y 0, the height of the
        // spawn points.
        ground->AddComponent<engine::BoxCollider>()->setSize({400, 2, 400});

        auto* levelsObj = Create("LevelsManager");
        levels = levelsObj->AddComponent<LevelsManager>();
        levels->PlayerLaps = 3;
        levels->MultiPlayerMAXRound = 56;
        auto* arena = Create("Arena", &levelsObj->transform())->AddComponent<Level>();
        for (int i = 0; i < 4; ++i) {
            auto* cam = Create("IntroCamera" + std::to_string(i + 1), &arena->transform());
            // The cameras start switched off, so a test can tell from their active state which one
            // the intro has turned on.
            cam->SetActive(false);
            arena->CamerasList.push_back(engine::Ref<engine::GameObject>(cam));
        }
        // The same arena stands in the list of levels and as the multiplayer level, so either way
        // of choosing leads to the same cameras.
        levels->Levels = {engine::Ref<Level>(arena)};
        levels->multiPlayer = engine::Ref<Level>(arena);

        auto* hudObj = Create("HUD");
        hud = hudObj->AddComponent<HudMenuManager>();
        hud->lapText = {engine::Ref<engine::Text>(Label("LapText"))};
        hud->PositionText = {engine::Ref<engine::Text>(Label("PosText"))};
        hud->racinUI = engine::Ref<engine::GameObject>(Create("RacingUI"));
        Create("EliminationPanel")->AddComponent<EliminationModeController>();

        auto* spawnsObj = Create("SpawnManager");
        auto* spawns = spawnsObj->AddComponent<SpawnManager>();
        for (int i = 0; i < spawnPointCount; ++i) {
            auto* p = Create("SpawnPoint" + std::to_string(i), &spawnsObj->transform());
            // The points stand in a row 10 apart: x 10, 20 and 30 for the default three. With
            // trucks 2.5 wide, neighbours do not touch, and a truck's position tells which point
            // it took.
            p->transform().setPosition({10.0f * static_cast<float>(i + 1), 0, 5});
            spawns->spawnPoints.push_back(engine::Ref<SpawnPoint>(p->AddComponent<SpawnPoint>()));
        }
        auto* spawner = Create("VehicleSpawner")->AddComponent<VehicleSpawner>();
        // The bare name, without the folder: the prefab itself is registered as Trucks/Truck0.
        spawner->selectableVehicles = {"Truck0"};

        auto* readyObj = Create("ReadyToGo");
        ready = readyObj->AddComponent<ReadyToGO>();
        for (int i = 0; i < 4; ++i) {
            auto* caption = Create("Caption" + std::to_string(i), &readyObj->transform());
            // Hidden at first, so an active caption shows that the ready sequence has reached it.
            caption->SetActive(false);
            ready->TextArray.push_back(engine::Ref<engine::GameObject>(caption));
        }
        ready->blackImage = engine::Ref<engine::GameObject>(Create("BlackImage"));

        Create("StartCountdown")->AddComponent<rooms::CountdownTimer>();

        auto* managerObj = Create("GameManager");
        manager = managerObj->AddComponent<DemoGameManagers>();
        manager->vehicleSpawner = engine::Ref<VehicleSpawner>(spawner);
        manager->levelManager = engine::Ref<LevelsManager>(levels);
        manager->mLoadingScreen = engine::Ref<engine::GameObject>(Create("Loading"));
        manager->msgsList = {"GET READY", "LAST ONE OUT", "YOU ARE LAST", "YOU WIN"};
        // The components wake here with their fields set; a reference added to the scene after
        // this line would come too late for their start-up code.
        scene().EndConstruction();
    }

    // Joins the offline one-player room, as the lobby's offline path does.
    void JoinOfflineRoom() {
        MultiPlayerGame::isSinglePlayer = true;
        auto& room = rooms::RoomService::Instance();
        // A failed assertion ends this helper only, so a test that cannot go on without the room
        // has to check for that itself.
        ASSERT_TRUE(room.SetOfflineMode(true));
        room.JoinRandomRoom({{"gameType", rooms::Value(1)}}, 4);
        // The join is not taken as finished when the call returns; one frame is run before the
        // room is checked.
        Step();
        ASSERT_TRUE(room.InRoom());
    }

    void Step(int frames = 1) {
        // Each frame is told that 1/60 s has passed, however long it really took, so 60 frames
        // stand for one second and run as fast as the machine allows.
        for (int i = 0; i < frames; ++i) engine::Engine::get().RunFrame(1.0 / 60.0);
    }
    void StepGameSeconds(double s) {
        // Ends by the game clock, so it needs that clock to be moving; with game time stopped the
        // loop would not end.
        double end = engine::Time::timeAsDouble() + s;
        while (engine::Time::timeAsDouble() < end) Step();
    }
    void StepRealSeconds(double s) {
        // Uses the clock that counts real time since start-up, for waits that must go on even when
        // game time does not.
        double end = engine::Time::realtimeSinceStartupAsDouble() + s;
        while (engine::Time::realtimeSinceStartupAsDouble() < end) Step();
    }
    // Frames in wall-clock time too, for tests with a second client on the network.
    bool RunUntil(const std::function<bool()>& done, const std::function<void()>& pump = {}, double seconds = 5) {
        // The limit is wall-clock time, as a second client answers at its own pace however many
        // frames run here.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            Step();
            // The second client is pumped after the frame and before the check, so the condition
            // sees what this frame sent and what the client made of it. The default pump is empty,
            // and calling an empty function would throw.
            if (pump) pump();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asks once more after the deadline, so a slow last round does not count as a failure. The
        // condition may run many times and should have no side effects.
        return done();
    }

    // Starts the match by hand: the room's start countdown is kept out of it.
    void StartByHand() {
        // Switched off before StartGame, so the countdown cannot start the match a second time.
        // Needs BuildMatchScene first, since both the object and the manager come from there.
        scene().Find("StartCountdown")->SetActive(false);
        manager->StartGame();
    }

    // Searches the scene anew at each call, so trucks spawned or removed since the last call are
    // accounted for; the pointers should not be kept across frames that may destroy a truck.
    std::vector<PlayerPositionController*> Trucks() { return scene().FindObjectsOfType<PlayerPositionController>(); }

    std::filesystem::path dataDir;
    // These four point into the scene, which owns the objects; the fixture does not delete them.
    LevelsManager* levels = nullptr;
    HudMenuManager* hud = nullptr;
    ReadyToGO* ready = nullptr;
    DemoGameManagers* manager = nullptr;
};
