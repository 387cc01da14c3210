#pragma once
// The combat tests' small arena (flat ground, the projectile pool, trucks built like the
// game's) with pickups: a coin, a missile crate and a drop-in as the arenas have them, the
// pickups' layer, and trucks whose colliders lie on the "Vehicles" layer.
#include <string>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/NetworkedTruck.h"
#include "game/pickups/CrateSpawner.h"
#include "game/pickups/CurrencyPickup.h"
#include "game/pickups/DropAnimator.h"
#include "game/pickups/HotdropLight.h"
#include "game/pickups/PickupPlacer.h"
#include "game/pickups/ProjectilePickup.h"
#include "game/pickups/TankSeeker.h"
#include "tests/game/combat/CombatFixture.h"

namespace pickups_testing {

constexpr int kPowerupsLayer = 11;

inline void BuildPickup(engine::GameObject& root, PickupBase& pickup) {
    root.layer = kPowerupsLayer;
    root.AddComponent<engine::Rigidbody>()->setIsKinematic(true);
    auto* trigger = root.AddComponent<engine::SphereCollider>();
    trigger->setRadius(1.5f);
    trigger->setCenter({0, 1.0f, 0});
    trigger->setIsTrigger(true);
    pickup.m_CollectionEffect = "Sparkle";
}

// Every collider of the truck on the trucks' layer, as the game's trucks have them.
inline void OnVehiclesLayer(engine::GameObject& truck) {
    std::vector<engine::Transform*> open{&truck.transform()};
    while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        t->gameObject().layer = combat_testing::kVehiclesLayer;
        for (engine::Transform* c : t->children()) open.push_back(c);
    }
}

inline void RegisterPickupTemplates() {
    engine::Prefabs::Register("Truck", [](engine::GameObject& r) {
        combat_testing::BuildTruck(r, true, false);
        r.AddComponent<NetworkedTruck>();  // other clients' copies follow the owner's states
        OnVehiclesLayer(r);
    });
    engine::Prefabs::Register("BotTruck", [](engine::GameObject& r) {
        combat_testing::BuildTruck(r, false, true);
        OnVehiclesLayer(r);
    });
    engine::Prefabs::Register("Coin", [](engine::GameObject& r) {
        r.AddComponent<rooms::NetworkView>();
        BuildPickup(r, *r.AddComponent<CurrencyPickup>());
        r.AddComponent<TankSeeker>();
    });
    engine::Prefabs::Register("Crate", [](engine::GameObject& r) {
        r.AddComponent<rooms::NetworkView>();
        auto* crate = r.AddComponent<ProjectilePickup>();
        crate->m_PickupName = "Rocket Crate";
        BuildPickup(r, *crate);
    });
    engine::Prefabs::Register("Sparkle", [](engine::GameObject&) {});
    engine::Prefabs::Register("Drop", [](engine::GameObject& r) {
        r.AddComponent<rooms::NetworkView>();
        r.AddComponent<DropAnimator>();
        auto* drop = r.AddComponent<HotdropLight>();
        drop->m_DropTime = 2;
        engine::GameObject* falling = r.scene().CreateGameObject("Falling", &r.transform());
        drop->m_DropObject = engine::Ref<engine::GameObject>(falling);
    });
}

class PickupTest : public combat_testing::CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        engine::LayerMask::Define(kPowerupsLayer, "Powerups");
        RegisterPickupTemplates();
        MakePool({"Missile", "Bullet", "Explosion", "Explosion2", "ExplosionController"}, {2, 4, 2, 2, 1});
    }

    PlayerManager* PlayerTruck(const engine::Vector3& at) { return NetworkedTruck(at); }
    PlayerManager* BotAt(const engine::Vector3& at) { return Bot(at); }

    engine::GameObject* Networked(const std::string& name, const engine::Vector3& at) {
        return rooms::RoomService::Instance().Instantiate(name, at, engine::Quaternion::identity());
    }
    template <class T>
    int Count() {
        return static_cast<int>(scene().FindObjectsOfType<T>().size());
    }
    int Named(const std::string& name) {
        int n = 0;
        for (engine::GameObject* o : scene().RootObjects())
            if (o->name == name && !o->isPendingDestroy()) ++n;
        return n;
    }
    // Moves a truck somewhere else at once (out of a trigger, or into one).
    static void Teleport(PlayerManager* truck, const engine::Vector3& to) {
        truck->controllerV3->ResetTo(to, engine::Quaternion::identity());
    }
};

}  // namespace pickups_testing
