#pragma once
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "content/tracks/TrackLayout.h"

namespace bench_race {

// The floor under the game's race: the same track mesh and ground, raycast trucks built like
// the game's bots (the same chassis boxes, mass, wheels and suspension) on bare Bullet, driven
// round the centre line by a few lines of code. Nothing of the engine or the game runs.
class FloorRace {
public:
    static constexpr float kStep = 0.02f;

    // With `raysSkipChassis` the wheel rays leave every chassis out (a collision group of their
    // own); Bullet's stock vehicle raycaster, the default, tests each ray against the trucks'
    // own boxes too.
    FloorRace(const content::TrackLayout& layout, int trucks, bool raysSkipChassis = false);
    ~FloorRace();
    FloorRace(const FloorRace&) = delete;
    FloorRace& operator=(const FloorRace&) = delete;

    // One 50 Hz step: the drivers' inputs, Bullet's step, and the poses a game copies out.
    void Step();

    // Race waypoints passed by all trucks together, and how often a stuck truck was put back:
    // they show that the trucks drove the race.
    long long waypointsPassed() const { return passed_; }
    int resets() const { return resets_; }

private:
    struct StaticMesh;
    struct Truck;

    void buildChassisShape();
    btTransform startPlace(int i) const;
    void addTruck(const btTransform& pose);
    void drive(Truck& t);
    void countWaypoint(Truck& t, const btVector3& at);
    void putBackOnLine(Truck& t);

    content::TrackLayout layout_;
    bool raysSkipChassis_ = false;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<StaticMesh>> meshes_;
    std::vector<std::unique_ptr<btBoxShape>> boxes_;
    std::unique_ptr<btCompoundShape> shape_;
    btVector3 inertia_{0, 0, 0};
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster_;
    std::vector<std::unique_ptr<Truck>> trucks_;
    std::vector<btTransform> poses_;
    long long passed_ = 0;
    int resets_ = 0;
};

}  // namespace bench_race
