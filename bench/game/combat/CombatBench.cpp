// Projectiles in flight with pool churn: a turret in the middle of a walled arena keeps about
// 200 bullets in the air; each one flies until it meets a wall, shows its hit effect, goes
// back to the pool and is fired again. Reported: the cost of one fixed step (one 0.02 s frame)
// and the heap allocations per step and per shot once the pool is warm.
//
// Allocations are counted at malloc (C++ new and Bullet's allocator both end there), so the
// figures include the engine's and the physics library's work, not only the game's.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/AllocationCounter.h"
#include "game/combat/Homing.h"
#include "game/combat/MissileExploder.h"
#include "game/combat/ObjectPool.h"
#include "game/combat/PlayerManager.h"
#include "game/core/MConstants.h"
#include "game/core/ProcessStart.h"
#include "game/presentation/SelfDeactivator.h"

namespace {

using engine::testing::AllocationCount;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kArenaHalf = 60;
constexpr int kInFlight = 200;

// Shots fly on their own layer, which does not meet itself: a fan of bullets leaving one gun
// must not blow each other up at the muzzle.
constexpr int kProjectileLayer = 10;
constexpr int kVehiclesLayer = 8;
bool gNarrowSearch = false;  // searches look at the vehicles' layer only, as an arena can set

void BuildBullet(GameObject& root) {
    root.layer = kProjectileLayer;
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    body->setMass(0.2f);
    auto* capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule->setRadius(0.15f);
    capsule->setHeight(0.6f);
    capsule->setDirection(2);
    auto* exploder = root.AddComponent<MissileExploder>();
    exploder->collider = engine::Ref<engine::Collider>(capsule);
    exploder->isBullet = true;
    auto* homing = root.AddComponent<Homing>();
    if (gNarrowSearch) homing->targetLayers = 1 << kVehiclesLayer;
    auto* expiry = root.AddComponent<SelfDeactivator>();
    expiry->timeToDecative = 6;
    expiry->isDeactiveByPooling = true;
}

void BuildEffect(GameObject& root) {
    auto* expiry = root.AddComponent<SelfDeactivator>();
    expiry->timeToDecative = 0.5f;
    expiry->isDeactiveByPooling = true;
}

struct Arena {
    ObjectPool* pool = nullptr;
    PlayerManager* turret = nullptr;
    GameObject* gun = nullptr;
    GameObject* beacon = nullptr;  // far beyond a wall: what chasing bullets chase
    float aim = 0;

    Arena() {
        ProcessStart::Restore(7);
        engine::Engine::get().setVirtualFrameSeconds(0.02);
        MConstants::CurrentGameMode = MConstants::MULTI_PLAYER;
        engine::LayerMask::Define(kProjectileLayer, "Projectiles");
        engine::Physics::IgnoreLayerCollision(kProjectileLayer, kProjectileLayer, true);
        engine::Prefabs::Register("Bullet", BuildBullet);
        engine::Prefabs::Register("Explosion2", BuildEffect);
        engine::Scene& scene = engine::Engine::get().scene();
        GameObject* ground = scene.CreateGameObject("Ground");
        ground->transform().setPosition({0, -1, 0});
        ground->AddComponent<engine::BoxCollider>()->setSize({400, 2, 400});
        for (int side = 0; side < 4; ++side) {
            GameObject* wall = scene.CreateGameObject("Wall");
            float x = side == 0 ? kArenaHalf : side == 1 ? -kArenaHalf : 0;
            float z = side == 2 ? kArenaHalf : side == 3 ? -kArenaHalf : 0;
            wall->transform().setPosition({x, 5, z});
            wall->AddComponent<engine::BoxCollider>()->setSize(side < 2 ? Vector3{2, 10, 130} : Vector3{130, 10, 2});
        }
        beacon = scene.CreateGameObject("Beacon");
        beacon->transform().setPosition({0, 2, 400});
        scene.BeginConstruction();
        pool = scene.CreateGameObject("Pool")->AddComponent<ObjectPool>();
        pool->objectTemplates = {"Bullet", "Explosion2"};
        pool->amountToBuffer = {kInFlight + 40, 80};
        GameObject* turretObject = scene.CreateGameObject("Turret");
        turretObject->transform().setPosition({0, 2, 0});
        gun = scene.CreateGameObject("Gun", &turretObject->transform());
        turret = turretObject->AddComponent<PlayerManager>();
        turret->gun = engine::Ref<GameObject>(gun);
        turret->isAI = true;
        if (gNarrowSearch) turret->targetLayers = 1 << kVehiclesLayer;
        scene.EndConstruction();
        Frame();
    }
    ~Arena() {
        engine::Physics::IgnoreLayerCollision(kProjectileLayer, kProjectileLayer, false);
        ProcessStart::Restore();
    }

    void TurnGun() {
        aim += 37.0f;  // the bullets fan out all round
        gun->transform().setLocalRotation(Quaternion::Euler(0, aim, 0));
    }
    // The combat controller's real shot: from the pool, aimed with a sphere cast from the gun.
    // Nothing in the arena is a target, so the bullet searches again every frame of its flight.
    void Shoot() {
        TurnGun();
        turret->FireBullet();
    }
    // The same launch by hand with a target already chosen: no search in flight.
    void ShootAtBeacon() {
        TurnGun();
        GameObject* shot = pool->GetObjectForType2("Bullet", false);
        shot->tag = "Bullet";
        shot->GetComponent<MissileExploder>()->setOwner(-1);
        auto* homing = shot->GetComponent<Homing>();
        homing->target = engine::Ref<GameObject>(beacon);
        homing->lag = 1;
        shot->transform().SetPositionAndRotation(gun->transform().position(), gun->transform().rotation());
        shot->SetActive(true);
    }
    // Fires until `kInFlight` bullets are in the air again.
    int Refill(bool chase) {
        int shots = 0;
        for (; pool->freeCount("Bullet") > 40; ++shots) chase ? ShootAtBeacon() : Shoot();
        return shots;
    }
    void ReturnAll() {
        for (GameObject* o : engine::Engine::get().scene().RootObjects())
            if (o->name == "Bullet") pool->PoolObject(o);
    }
    static void Frame() { engine::Engine::get().RunFrame(0.02); }
};

// The steady state: every frame the bullets that met a wall are fired again.
void FixedStep(benchmark::State& state, bool chase) {
    Arena arena;
    for (int i = 0; i < 200; ++i) {  // warm-up: the pool, the effect copies and the physics settle
        arena.Refill(chase);
        Arena::Frame();
    }
    long long shots = 0, allocations = 0, frames = 0;
    for (auto _ : state) {
        long long before = AllocationCount();
        shots += arena.Refill(chase);
        Arena::Frame();
        allocations += AllocationCount() - before;
        ++frames;
    }
    double n = static_cast<double>(frames);
    state.counters["shots/step"] = static_cast<double>(shots) / n;
    state.counters["allocs/step"] = static_cast<double>(allocations) / n;
    state.counters["in_flight"] = kInFlight + 40 - arena.pool->freeCount("Bullet");
}
void BM_FixedStep_200InFlight_Searching(benchmark::State& state) { FixedStep(state, false); }
void BM_FixedStep_200InFlight_SearchingVehiclesLayer(benchmark::State& state) {
    gNarrowSearch = true;
    FixedStep(state, false);
    gNarrowSearch = false;
}
void BM_FixedStep_200InFlight_Chasing(benchmark::State& state) { FixedStep(state, true); }
BENCHMARK(BM_FixedStep_200InFlight_Searching)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedStep_200InFlight_SearchingVehiclesLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedStep_200InFlight_Chasing)->Unit(benchmark::kMicrosecond);

// One shot's trip through the pool without its flight: taken, set up, launched (its body
// joins the physics world) and returned (it leaves again).
void BM_ShotThroughThePool(benchmark::State& state) {
    Arena arena;
    for (int i = 0; i < 100; ++i) {
        arena.ShootAtBeacon();
        arena.ReturnAll();
    }
    long long allocations = 0, shots = 0;
    for (auto _ : state) {
        long long before = AllocationCount();
        arena.ShootAtBeacon();
        state.PauseTiming();
        long long launched = AllocationCount();
        arena.ReturnAll();  // the scan for the shot is the benchmark's, not the game's
        long long scan = AllocationCount() - launched;
        state.ResumeTiming();
        allocations += AllocationCount() - before - scan;
        ++shots;
    }
    state.counters["allocs/shot"] = static_cast<double>(allocations) / static_cast<double>(shots);
}
BENCHMARK(BM_ShotThroughThePool)->Unit(benchmark::kMicrosecond);

// The combat controller's launch, with its aiming sphere cast.
void BM_FireBullet(benchmark::State& state) {
    Arena arena;
    for (int i = 0; i < 100; ++i) {
        arena.Shoot();
        arena.ReturnAll();
    }
    long long allocations = 0, shots = 0;
    for (auto _ : state) {
        long long before = AllocationCount();
        arena.Shoot();
        allocations += AllocationCount() - before;
        state.PauseTiming();
        arena.ReturnAll();
        state.ResumeTiming();
        ++shots;
    }
    state.counters["allocs/shot"] = static_cast<double>(allocations) / static_cast<double>(shots);
}
BENCHMARK(BM_FireBullet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
