#pragma once
// A small arena for the combat tests: flat ground, the object pool with the projectile and
// effect templates the arenas use, and trucks built like the game's (chassis, wheels, car
// controller, gun, health, combat controller, race progress), networked through the offline
// room or local-only like the bots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/LayerMask.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/EngineFixture.h"
#include "game/combat/ExplosionController.h"
#include "game/combat/HealthAndDamage.h"
#include "game/combat/Homing.h"
#include "game/combat/MissileExploder.h"
#include "game/combat/ObjectPool.h"
#include "game/combat/PlayerManager.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/ProcessStart.h"
#include "game/presentation/SelfDeactivator.h"
#include "game/race/PlayerPositionController.h"
#include "kits/rooms/NetworkView.h"
#include "kits/rooms/RoomService.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/CarWheel.h"
#include "kits/vehicle/NetworkSync.h"

namespace combat_testing {

inline void BuildProjectile(engine::GameObject& root, bool bullet) {
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    body->setMass(bullet ? 0.2f : 4.0f);
    auto* capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule->setRadius(bullet ? 0.15f : 0.3f);
    capsule->setHeight(bullet ? 0.6f : 1.6f);
    capsule->setDirection(2);
    auto* exploder = root.AddComponent<MissileExploder>();
    exploder->collider = engine::Ref<engine::Collider>(capsule);
    exploder->isBullet = bullet;
    root.AddComponent<Homing>();
    // A shot that meets nothing goes back to the pool after a while.
    auto* expiry = root.AddComponent<SelfDeactivator>();
    expiry->timeToDecative = 6;
    expiry->isDeactiveByPooling = true;
}

inline void BuildHitEffect(engine::GameObject& root) {
    auto* expiry = root.AddComponent<SelfDeactivator>();
    expiry->timeToDecative = 1;
    expiry->isDeactiveByPooling = true;
}

// Trucks drive on their own layer; wreck pieces fly on one that passes through trucks, since
// they appear inside the parked truck they came from.
constexpr int kVehiclesLayer = 8;
constexpr int kWreckLayer = 9;
inline void DefineLayers(bool on) {
    engine::LayerMask::Define(kVehiclesLayer, "Vehicles");
    engine::LayerMask::Define(kWreckLayer, "Wreck");
    engine::Physics::IgnoreLayerCollision(kVehiclesLayer, kWreckLayer, on);
}

// Three wreck pieces of different masses and the fire effect, all children of the controller.
inline void BuildWreck(engine::GameObject& root) {
    engine::Scene& scene = root.scene();
    auto* wreck = root.AddComponent<ExplosionController>();
    const float masses[] = {60, 90, 150};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* piece = scene.CreateGameObject("WreckPiece" + std::to_string(i), &root.transform());
        piece->transform().setLocalPosition({static_cast<float>(i) - 1.0f, 1.0f, 0});
        piece->layer = kWreckLayer;
        piece->AddComponent<engine::BoxCollider>()->setSize({0.8f, 0.5f, 0.8f});
        piece->AddComponent<engine::Rigidbody>()->setMass(masses[i]);
        wreck->partsToExplode.push_back(engine::Ref<engine::GameObject>(piece));
    }
    engine::GameObject* fire = scene.CreateGameObject("FireAndSmoke", &root.transform());
    wreck->particle = engine::Ref<engine::GameObject>(fire);
}

// A truck: 6.4 m body on four wheels, the gun in front of the bonnet. The body's collider
// sits on a child at the middle of the truck, so that shots chasing it aim at the middle
// (bots tag it "AICarCollider").
inline void BuildTruck(engine::GameObject& root, bool networked, bool bot) {
    engine::Scene& scene = root.scene();
    root.layer = kVehiclesLayer;
    if (networked) root.AddComponent<rooms::NetworkView>();
    engine::GameObject* body = scene.CreateGameObject("Body", &root.transform());
    body->transform().setLocalPosition({0, 1.6f, 0});
    if (bot) body->tag = "AICarCollider";
    body->AddComponent<engine::BoxCollider>()->setSize({2.5f, 1.8f, 6.4f});
    root.AddComponent<engine::Rigidbody>();
    auto* car = root.AddComponent<vehicle::CarController>();
    car->centerOfMass = engine::Vector3{0, 1.0f, 0};
    for (int i = 0; i < 4; ++i) {
        bool front = i < 2, left = i % 2 == 0;
        engine::GameObject* w = scene.CreateGameObject("Wheel" + std::to_string(i), &root.transform());
        w->transform().setLocalPosition({left ? -1.1f : 1.1f, 1.0f, front ? 2.2f : -2.2f});
        auto* wheel = w->AddComponent<vehicle::CarWheel>();
        wheel->steer = front;
    }
    engine::GameObject* gun = scene.CreateGameObject("Gun", &root.transform());
    gun->transform().setLocalPosition({0, 1.6f, 4.2f});
    if (networked) root.AddComponent<vehicle::NetworkSync>();
    root.AddComponent<PlayerPositionController>()->isAI = bot;
    root.AddComponent<HealthAndDamage>();
    auto* combat = root.AddComponent<PlayerManager>();
    combat->gun = engine::Ref<engine::GameObject>(gun);
    combat->isAI = bot;
}

inline void RegisterTemplates() {
    engine::Prefabs::Register("Missile", [](engine::GameObject& r) { BuildProjectile(r, false); });
    engine::Prefabs::Register("Bullet", [](engine::GameObject& r) { BuildProjectile(r, true); });
    engine::Prefabs::Register("Explosion", BuildHitEffect);
    engine::Prefabs::Register("Explosion2", BuildHitEffect);
    engine::Prefabs::Register("ExplosionController", BuildWreck);
    engine::Prefabs::Register("Truck", [](engine::GameObject& r) { BuildTruck(r, true, false); });
    engine::Prefabs::Register("LocalTruck", [](engine::GameObject& r) { BuildTruck(r, false, false); });
    engine::Prefabs::Register("BotTruck", [](engine::GameObject& r) { BuildTruck(r, false, true); });
}

// Every test starts from process start, one physics step per 0.02 s frame.
class CombatTest : public ::testing::Test, public engine::EngineFixture {
protected:
    void SetUp() override {
        ProcessStart::Restore(seed);
        engine::Engine::get().setVirtualFrameSeconds(0.02);
        rooms::RoomService::Instance().client().Reset();
        RegisterTemplates();
        DefineLayers(true);
        MConstants::CurrentGameMode = MConstants::MULTI_PLAYER;
        // An arena fight: no race track, so race progress leaves the hit bonuses alone.
        MultiPlayerGame::isDemolition = true;
        engine::GameObject* ground = Create("Ground");
        ground->transform().setPosition({0, -1, 0});
        ground->AddComponent<engine::BoxCollider>()->setSize({800, 2, 800});
    }
    void TearDown() override {
        engine::Input::ResetForTests();
        PlayerManager::announceKill = nullptr;
        DefineLayers(false);
        rooms::RoomService::Instance().client().Reset();
        ProcessStart::Restore();
    }

    // The pool as an arena has it; `buffer` copies of each template made on its first frame.
    ObjectPool* MakePool(std::vector<std::string> templates = {"Missile", "Bullet", "Explosion", "Explosion2",
                                                                "ExplosionController"},
                         std::vector<int> buffer = {}) {
        scene().BeginConstruction();
        auto* pool = Create("Pool")->AddComponent<ObjectPool>();
        pool->objectTemplates = std::move(templates);
        pool->amountToBuffer = std::move(buffer);
        scene().EndConstruction();
        return pool;
    }

    void JoinOfflineRoom() {
        auto& room = rooms::RoomService::Instance();
        ASSERT_TRUE(room.SetOfflineMode(true));
        room.JoinRandomRoom({}, 4);
        Step();
        ASSERT_TRUE(room.InRoom());
    }

    // The local player's networked truck (offline room), standing at `at` facing +z.
    PlayerManager* NetworkedTruck(const engine::Vector3& at, float yaw = 0) {
        engine::GameObject* t =
            rooms::RoomService::Instance().Instantiate("Truck", at, engine::Quaternion::Euler(0, yaw, 0));
        return t ? t->GetComponent<PlayerManager>() : nullptr;
    }
    PlayerManager* LocalTruck(const std::string& templateName, const engine::Vector3& at, float yaw = 0) {
        engine::GameObject* t = engine::Prefabs::Instantiate(templateName, at, engine::Quaternion::Euler(0, yaw, 0));
        return t ? t->GetComponent<PlayerManager>() : nullptr;
    }
    PlayerManager* Bot(const engine::Vector3& at, float yaw = 0) { return LocalTruck("BotTruck", at, yaw); }

    // Live copies of a template that are out of the pool and active.
    int ActiveCount(const std::string& name) {
        int n = 0;
        for (engine::GameObject* o : scene().RootObjects())
            if (o->name == name && o->activeInHierarchy()) ++n;
        return n;
    }
    std::vector<engine::GameObject*> Active(const std::string& name) {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* o : scene().RootObjects())
            if (o->name == name && o->activeInHierarchy()) out.push_back(o);
        return out;
    }

    unsigned seed = 1;
};

}  // namespace combat_testing
