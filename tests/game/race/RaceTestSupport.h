#pragma once
// Shared by the race tests: a world at process start with a scratch data directory, and small
// builders for the race scenes' objects.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/TempDirectory.h"
#include "engine/ui/Text.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/ProcessStart.h"
#include "game/hud/HudMenuManager.h"
#include "game/progress/PlayerDataController.h"
#include "game/race/CheckPointController.h"
#include "game/race/LevelsManager.h"
#include "game/race/PlayerPositionController.h"
#include "game/race/RaceHooks.h"
#include "kits/analytics/Analytics.h"
#include "kits/rooms/RoomService.h"
#include "kits/vehicle/VehicleSettings.h"

namespace race_test {

// A fresh data directory per test, removed afterwards.
class TempDir : public engine::TempDirectory {
public:
    TempDir() : engine::TempDirectory("gravelmaw-race") {}
};

// Process start, one physics step per frame (frames of 0.02 s), nothing connected.
class RaceTest : public ::testing::Test, public engine::EngineFixture {
protected:
    RaceTest() {
        ProcessStart::Restore(1);
        engine::Engine::get().setVirtualFrameSeconds(0.02);
        engine::Application::setPersistentDataPath(dir.path());
        analytics::Analytics::ResetForTests();
        analytics::Analytics::settings().writeFile = false;
        rooms::RoomService::Instance().client().Reset();
        vehicle::VehicleSettings::Instance().ResetToDefaults();
    }
    ~RaceTest() override {
        rooms::RoomService::Instance().client().Reset();
        engine::Input::ResetForTests();
        vehicle::VehicleSettings::Instance().ResetToDefaults();
        ProcessStart::Restore();
        engine::Engine::get().setVirtualFrameSeconds(1.0 / 60.0);
    }

    // Steps whole frames until `seconds` of game time have passed.
    void GameSeconds(double seconds) { StepGameSeconds(seconds); }

    // The save controller as the menu scene creates it (a fresh record, no file yet).
    PlayerDataSerializeable& CreateSaveController() {
        return Create("PlayerDataController")->AddComponent<PlayerDataController>()->playerData;
    }

    // A HUD with a lap text, a position text, the wrong-way sign, the lap banner and the
    // game-over screen (all hidden).
    HudMenuManager* CreateHud() {
        engine::GameObject* o = Create("HUD");
        auto* hud = o->AddComponent<HudMenuManager>();
        hud->lapText = {engine::Ref<engine::Text>(Create("LapText", &o->transform())->AddComponent<engine::Text>())};
        hud->PositionText = {engine::Ref<engine::Text>(Create("PosText", &o->transform())->AddComponent<engine::Text>())};
        hud->wrongWay = engine::Ref<engine::GameObject>(Hidden("WrongWay", o));
        hud->LapCompleteGo = engine::Ref<engine::GameObject>(Hidden("LapComplete", o));
        hud->gameOverMenu = engine::Ref<engine::GameObject>(Hidden("GameOver", o));
        return hud;
    }

    engine::GameObject* Hidden(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = Create(name, parent ? &parent->transform() : nullptr);
        o->SetActive(false);
        return o;
    }

    // The room service's offline one-player room, as the lobby's offline path enters it.
    void JoinOfflineRoom() {
        auto& room = rooms::RoomService::Instance();
        ASSERT_TRUE(room.SetOfflineMode(true));
        room.JoinRandomRoom({{"gameType", rooms::Value(1)}}, 4);
        Step();
        ASSERT_TRUE(room.InRoom());
    }

    TempDir dir;
};

// A truck as far as race code sees it: a root with a kinematic rigid body and its race
// progress, and a collider child tagged "PlayerCollider". A bot also has a collider on its
// root, where its AI driver sits.
inline engine::GameObject* MakeRacer(engine::Scene& scene, const std::string& name, const engine::Vector3& at,
                                     bool bot = false) {
    scene.BeginConstruction();
    engine::GameObject* root = scene.CreateGameObject(name);
    root->transform().setPosition(at);
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->setIsKinematic(true);
    auto* progress = root->AddComponent<PlayerPositionController>();
    progress->isAI = bot;
    engine::GameObject* shell = scene.CreateGameObject("Body", &root->transform());
    shell->tag = "PlayerCollider";
    shell->AddComponent<engine::BoxCollider>()->setSize({2.5f, 2, 6});
    if (bot) root->AddComponent<engine::BoxCollider>()->setSize({2, 1, 5});
    scene.EndConstruction();
    return root;
}

// A trigger volume of 10 x 10 x 2 units across the road at `at`.
template <class T>
T* MakeGate(engine::Scene& scene, const std::string& name, const engine::Vector3& at) {
    scene.BeginConstruction();
    engine::GameObject* o = scene.CreateGameObject(name);
    o->transform().setPosition(at);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->setSize({10, 10, 2});
    box->setIsTrigger(true);
    T* gate = o->AddComponent<T>();
    scene.EndConstruction();
    return gate;
}

}  // namespace race_test
