// Six trucks on a lap, one physics step at a time: the kit (engine physics, car controllers,
// four AI drivers, the player's truck on the keyboard, a remote copy under network sync)
// against the same six trucks as bare Bullet raycast vehicles steered by a few lines of code.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "../../../tests/kits/vehicle/TruckScene.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/testing/EngineFixture.h"
#include "kits/vehicle/NetworkSync.h"
#include "kits/vehicle/VehicleSceneManager.h"

using engine::Vector3;
using namespace vehicle;

namespace {

// The lap's waypoints, for both worlds.
std::vector<Vector3> LapPoints(engine::Scene& scene) {
    std::vector<Vector3> points = testing::MakeStadium(scene)->path().points();
    return points;
}

void KitTrucks(benchmark::State& state) {
    engine::EngineFixture fixture;
    // The engine object outlives this function, so the frame length is put back to 1/60 at the
    // end.
    engine::Engine::get().setVirtualFrameSeconds(0.02);  // one physics step per frame
    engine::Scene& scene = fixture.scene();
    testing::MakeGround(scene);
    WaypointsContainer* track = testing::MakeStadium(scene);
    const WaypointPath& line = track->path();
    for (int i = 0; i < 4; ++i) {
        // The four bots start 0, 40, 80 and 120 units along the path from the point nearest the
        // origin.
        auto start = line.Advance(line.Project({0, 0, 0}), 40.0f * i);
        // atan2(x, z) measures yaw from +z, and 57.3 turns radians into degrees: a path heading
        // along +x gives 1.571 * 57.3, about 90.
        CarController* bot = testing::MakeTruck(scene, "Bot", start.point + Vector3{0, 0.3f, 0},
                                                std::atan2(line.Direction(start.segment).x, line.Direction(start.segment).z) * 57.3f,
                                                90, true);
        // The result is used unchecked, so MakeTruck must already have put an AIController on the
        // bot.
        bot->gameObject().GetComponent<AIController>()->waypointsContainer = track;
    }
    CarController* player = testing::MakeTruck(scene, "Player", {-60, 0.3f, 40}, 180, 60);
    VehicleSceneManager::Get()->RegisterPlayerVehicle(player);
    auto* ownerSync = player->gameObject().AddComponent<NetworkSync>();
    CarController* copy = testing::MakeTruck(scene, "Copy", {240, 0.3f, 40}, 180, 60);
    auto* copySync = copy->gameObject().AddComponent<NetworkSync>();
    copySync->SetOwner(false);
    // Stands in for the network: each state the player's truck publishes goes straight to the
    // copy, moved 300 along x to match their starts (-60 + 300 = 240) and passed with a time 0.05
    // after its stamp. The lambda holds a raw pointer, so the copy must live as long as states are
    // sent.
    ownerSync->stateReady.Subscribe([copySync](const SyncedState& s) {
        SyncedState shifted = s;
        shifted.position += Vector3{300, 0, 0};
        copySync->ReceiveState(shifted, s.serverTime + 0.05);
    });
    engine::Input::SetAxisOverride("Vertical", 0.6f);
    engine::Input::SetAxisOverride("Horizontal", 0.15f);  // the player circles
    // Warm-up outside the timed loop; the bare Bullet run takes the same 100 steps.
    fixture.Step(100);
    for (auto _ : state) engine::Engine::get().Tick();
    engine::Input::ResetForTests();
    engine::Engine::get().setVirtualFrameSeconds(1.0 / 60.0);
}

// Bare Bullet: the same ground, six chassis boxes on btRaycastVehicle with Bullet's own
// raycaster, each steered at a point ahead on the lap with a fixed engine force.
void BareBulletTrucks(benchmark::State& state) {
    engine::EngineFixture fixture;
    std::vector<Vector3> lap = LapPoints(fixture.scene());
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // The world keeps pointers to the four objects above, so they are declared first and destroyed
    // after it.
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity({0, -9.81f, 0});
    // Box sizes are half extents: this slab is 2 thick and centred at y -1, which puts its top at
    // y 0.
    btBoxShape groundShape({300, 1, 300});
    btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, -1, 0}));
    world.addRigidBody(&ground);

    btBoxShape box({1.25f, 0.9f, 3.2f});
    btCompoundShape chassisShape;
    // Lifting the box 0.6 leaves the body's origin, which Bullet takes as the centre of mass,
    // below the box's middle.
    chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), {0, 0.6f, 0}), &box);
    btVector3 inertia;
    box.calculateLocalInertia(3200, inertia);
    btRaycastVehicle::btVehicleTuning tuning;
    // Four times the truck's weight for each wheel. At rest a wheel carries about 3200 * 9.81 / 4
    // = 7848, more than Bullet's default limit of 6000.
    tuning.m_maxSuspensionForce = 3200 * 9.81f * 4;
    tuning.m_suspensionStiffness = 32;
    tuning.m_frictionSlip = 1.2f;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultVehicleRaycaster>> rays;
    std::vector<std::unique_ptr<btRaycastVehicle>> trucks;
    std::vector<size_t> next;
    for (int i = 0; i < 6; ++i) {
        size_t at = static_cast<size_t>(i * 4) % lap.size();
        btRigidBody::btRigidBodyConstructionInfo info(3200, nullptr, &chassisShape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(),
                                                 {lap[at].x + (i >= 4 ? 300.0f : 0.0f), 1.2f, lap[at].z});
        bodies.push_back(std::make_unique<btRigidBody>(info));
        // A sleeping body would ignore the engine force, so sleep is turned off.
        bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies.back().get());
        rays.push_back(std::make_unique<btDefaultVehicleRaycaster>(&world));
        // The vehicle keeps raw pointers to its body and raycaster; unique_ptr keeps their
        // addresses fixed while the vectors grow.
        trucks.push_back(std::make_unique<btRaycastVehicle>(tuning, bodies.back().get(), rays.back().get()));
        btRaycastVehicle* t = trucks.back().get();
        // Axis indices for right, up and forward: x, y, z.
        t->setCoordinateSystem(0, 1, 2);
        // Wheels 0 and 1 are the front pair, at z 2.2; odd wheels sit at x 1.1.
        for (int w = 0; w < 4; ++w)
            t->addWheel({w % 2 ? 1.1f : -1.1f, -0.2f, w < 2 ? 2.2f : -2.2f}, {0, -1, 0}, {-1, 0, 0}, 0.55f, 0.55f,
                        tuning, w < 2);
        world.addAction(t);
        next.push_back((at + 2) % lap.size());
    }
    auto drive = [&] {
        for (size_t i = 0; i < trucks.size(); ++i) {
            btRaycastVehicle* t = trucks[i].get();
            btVector3 p = t->getChassisWorldTransform().getOrigin();
            Vector3 target = lap[next[i]] + Vector3{i >= 4 ? 300.0f : 0.0f, 0, 0};
            btVector3 to(target.x - p.x(), 0, target.z - p.z());
            // The distance is flat, since y is zeroed. The new waypoint takes effect on the next
            // call; this one still uses the old target.
            if (to.length() < 12) next[i] = (next[i] + 1) % lap.size();
            btVector3 f = t->getForwardVector();
            // Divided by the distance, this is the sine of the angle between a level heading and
            // the target: facing +z with the target at (5, 0, 20), 5 / 20.6 is about 0.24. The
            // floor of 1 below avoids dividing by almost nothing.
            float side = f.cross(to).y();
            float steer = std::clamp(-side / std::max(to.length(), 1.0f), -0.5f, 0.5f);
            float force = t->getCurrentSpeedKmHour() < 60 ? 6000.0f : 0.0f;
            for (int w = 0; w < 4; ++w) {
                if (w < 2) t->setSteeringValue(steer, w);
                t->applyEngineForce(force, w);
            }
        }
    };
    for (int i = 0; i < 100; ++i) {
        drive();
        // Zero substeps makes Bullet take the whole 0.02 as a single step, with no interpolation
        // or carried-over time.
        world.stepSimulation(0.02f, 0, 0.02f);
    }
    for (auto _ : state) {
        drive();
        world.stepSimulation(0.02f, 0, 0.02f);
    }
    // Vehicles and bodies are destroyed before the world, being declared after it, so it must let
    // go of them here first.
    for (auto& t : trucks) world.removeAction(t.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeRigidBody(&ground);
}

}  // namespace

BENCHMARK(KitTrucks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareBulletTrucks)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
