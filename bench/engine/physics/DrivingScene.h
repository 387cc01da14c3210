#pragma once
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/math/Vector3.h"

// What both benchmark worlds contain: a bumpy track mesh of 32,768 triangles, 50 loose boxes
// and balls dropped on it, and 6 raycast vehicles driving in circles. Every 100 steps the loose
// bodies are thrown up again so that the run keeps colliding instead of falling asleep.
namespace physics_bench {

struct LooseBody {
    engine::Vector3 position;
    bool ball;  // else a unit box
    float mass;
};

class DrivingScene {
public:
    static constexpr float kStep = 0.02f;
    static constexpr int kGridCells = 128;
    static constexpr float kCellSize = 2;
    static constexpr int kVehicles = 6;
    static constexpr int kKickEvery = 100;

    static float Height(float x, float z);
    static std::vector<float> TrackVertices();  // x, y, z per vertex
    static std::vector<int> TrackTriangles();
    static std::vector<LooseBody> LooseBodies();
    static std::vector<engine::Vector3> VehicleStarts();
    // The push that loose body `index` gets on kick number `round`, per kilogram.
    static engine::Vector3 Kick(int index, int round);

    // Vehicle layout: a 2 x 1 x 4 m hull whose box sits 0.5 m above the centre of mass.
    static constexpr float kChassisMass = 800;
    static btVector3 ChassisHalfExtents() { return {1, 0.5f, 2}; }
    static btVector3 HullOffset() { return {0, 0.5f, 0}; }
    static btRaycastVehicle::btVehicleTuning Tuning();
    // Adds four wheels and drives the vehicle in a circle.
    static void FitWheels(btRaycastVehicle& vehicle);

    // What a world is doing, to check that both worlds do the same work.
    static int TouchingPairs(btDiscreteDynamicsWorld& world);
    static int AwakeBodies(btDiscreteDynamicsWorld& world);
};

}  // namespace physics_bench
