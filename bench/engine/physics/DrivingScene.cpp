/*
 * Supplies the fixed content and settings from which both benchmark worlds are built, and the
 * counters that compare them. Everything is computed from indices and constants, with no random
 * numbers, so both worlds start alike and get the same kicks. Height() ties the parts together:
 * the track's vertices, the loose bodies and the vehicle starts all take their ground level from
 * it.
 */
#include "DrivingScene.h"

#include <cmath>

namespace physics_bench {

float DrivingScene::Height(float x, float z) { return 1.5f * std::sin(x / 15) * std::cos(z / 20); }

std::vector<float> DrivingScene::TrackVertices() {
    std::vector<float> v;
    float half = kGridCells * kCellSize / 2;
    for (int j = 0; j <= kGridCells; ++j)
        for (int i = 0; i <= kGridCells; ++i) {
            // The grid is centred on the origin: i = 0, 64 and 128 give x = -128, 0 and 128.
            // Vertices go row by row with x fastest, and TrackTriangles() relies on that order.
            float x = i * kCellSize - half, z = j * kCellSize - half;
            v.insert(v.end(), {x, Height(x, z), z});
        }
    return v;
}

std::vector<int> DrivingScene::TrackTriangles() {
    std::vector<int> t;
    for (int j = 0; j < kGridCells; ++j)
        for (int i = 0; i < kGridCells; ++i) {
            // A row holds 129 vertices, so cell 0 gives triangles 0, 129, 1 and 1, 129, 130. This
            // winding makes both normals point up.
            int a = j * (kGridCells + 1) + i;
            t.insert(t.end(), {a, a + kGridCells + 1, a + 1, a + 1, a + kGridCells + 1, a + kGridCells + 2});
        }
    return t;
}

std::vector<LooseBody> DrivingScene::LooseBodies() {
    std::vector<LooseBody> bodies;
    for (int k = 0; k < 50; ++k) {
        // Ten columns by five rows, 3 m apart. Body 17 is a 3 kg ball at x = 7.5, z = -3, starting
        // 4 m above the ground.
        float x = static_cast<float>(k % 10) * 3 - 13.5f;
        float z = static_cast<float>(k / 10) * 3 - 6;
        float y = Height(x, z) + 2 + static_cast<float>(k % 3);
        bodies.push_back({{x, y, z}, k % 2 == 1, 1.0f + static_cast<float>(k % 5)});
    }
    return bodies;
}

std::vector<engine::Vector3> DrivingScene::VehicleStarts() {
    std::vector<engine::Vector3> starts;
    for (int k = 0; k < kVehicles; ++k) {
        float angle = static_cast<float>(k) * 6.2831853f / kVehicles;
        float x = 25 * std::cos(angle), z = 25 * std::sin(angle);
        starts.push_back({x, Height(x, z) + 1.5f, z});
    }
    return starts;
}

engine::Vector3 DrivingScene::Kick(int index, int round) {
    // Sideways push runs from -2 to 2 and the z push from -1 to 1. Index 3 in round 2 gives (0, 5,
    // 1).
    float side = static_cast<float>((index * 7 + round * 3) % 5) - 2;
    return {side, 5, static_cast<float>((index + round) % 3) - 1};
}

btRaycastVehicle::btVehicleTuning DrivingScene::Tuning() {
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 20;
    tuning.m_suspensionCompression = 4.4f;
    tuning.m_suspensionDamping = 2.3f;
    tuning.m_maxSuspensionTravelCm = 50;
    tuning.m_frictionSlip = 2;
    return tuning;
}

void DrivingScene::FitWheels(btRaycastVehicle& vehicle) {
    const btVector3 down(0, -1, 0), axle(-1, 0, 0);
    const float restLength = 0.6f, radius = 0.5f;
    btRaycastVehicle::btVehicleTuning tuning = Tuning();
    const btVector3 corners[4] = {{-1, -0.1f, 1.5f}, {1, -0.1f, 1.5f}, {-1, -0.1f, -1.5f}, {1, -0.1f, -1.5f}};
    for (int w = 0; w < 4; ++w) {
        // The first two corners are the front wheels, which steer. The reference is used only
        // within this pass, since adding another wheel may move the array.
        btWheelInfo& wheel = vehicle.addWheel(corners[w], down, axle, restLength, radius, tuning, w < 2);
        wheel.m_rollInfluence = 0.1f;
    }
    // Bullet keeps steering and engine force per wheel until they are changed, so setting them
    // once keeps the vehicle turning. The wheels must exist first, as they are addressed by index.
    vehicle.setSteeringValue(0.3f, 0);
    vehicle.setSteeringValue(0.3f, 1);
    vehicle.applyEngineForce(1500, 2);
    vehicle.applyEngineForce(1500, 3);
}

int DrivingScene::TouchingPairs(btDiscreteDynamicsWorld& world) {
    btDispatcher& dispatcher = *world.getDispatcher();
    int n = 0;
    // A manifold can outlast contact while the bounding boxes still overlap, so empty ones are not
    // counted.
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
        n += dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0;
    return n;
}

int DrivingScene::AwakeBodies(btDiscreteDynamicsWorld& world) {
    int n = 0;
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
        const btCollisionObject* o = world.getCollisionObjectArray()[i];
        n += !o->isStaticOrKinematicObject() && o->isActive();
    }
    return n;
}

}  // namespace physics_bench
