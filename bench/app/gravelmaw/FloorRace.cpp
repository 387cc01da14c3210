/*
 * Races a pack of raycast trucks round a track straight on Bullet, so that its cost can be timed.
 * The constructor puts the road, wall and ground meshes into one world, builds a chassis shape for
 * the trucks to share, then lines the trucks up. Each step first steers every truck from its pose,
 * then moves the world once, so controls set in a step act in that same step. A truck carries its
 * own progress: the next waypoint, its place on the centre line and how long it has stood. Bullet
 * holds plain pointers to shapes, bodies and vertex data, so the order of building and tearing
 * down matters throughout.
 */
#include "FloorRace.h"

#include <algorithm>
#include <cmath>

#include "content/tracks/TrackBuilder.h"

namespace bench_race {

namespace {
btVector3 ToBt(const engine::Vector3& v) { return {v.x, v.y, v.z}; }

// A full scan in which ties go to the lower index. An empty list also gives 0, so the result is a
// usable index only when there are points.
int Nearest(const std::vector<engine::Vector3>& points, const btVector3& at) {
    int best = 0;
    for (size_t i = 0; i < points.size(); ++i)
        if (ToBt(points[i]).distance2(at) < ToBt(points[static_cast<size_t>(best)]).distance2(at)) best = static_cast<int>(i);
    return best;
}
}  // namespace

// A static triangle mesh, as the engine's mesh collider builds it.
struct FloorRace::StaticMesh {
    // The index array keeps pointers into these two vectors and copies nothing: they must not grow
    // once it is made, and they stand first so that they are destroyed last.
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    std::unique_ptr<btRigidBody> body;
    btDiscreteDynamicsWorld& world;

    StaticMesh(const std::vector<engine::Vector3>& v, std::vector<int> t, btDiscreteDynamicsWorld& w)
        : triangles(std::move(t)), world(w) {
        for (const auto& p : v) vertices.insert(vertices.end(), {p.x, p.y, p.z});
        arrays = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(triangles.size() / 3), triangles.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(vertices.size() / 3), vertices.data(), 3 * static_cast<int>(sizeof(float)));
        // The bounding tree is built here from the vertices, which therefore have to be complete
        // by now.
        shape = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
        // Mass 0 makes the body static.
        body = std::make_unique<btRigidBody>(0, nullptr, shape.get());
        world.addRigidBody(body.get());
    }
    // The body leaves the world before the members it points to are destroyed, so the world must
    // outlive the mesh.
    ~StaticMesh() { world.removeRigidBody(body.get()); }
};

// A bot truck of the game: 6.2 m long, 2.5 m wide, 1.8 m high, 3100 kg; its three boxes
// (chassis, body, cab) round a centre of mass 1 m above the root; four 0.55 m wheels.
struct FloorRace::Truck {
    static constexpr float kLength = 6.2f, kWidth = 2.5f, kHeight = 1.8f, kMass = 3100;
    std::unique_ptr<btRigidBody> chassis;
    std::unique_ptr<btRaycastVehicle> vehicle;
    int target = 0;      // the next race waypoint
    int onLine = 0;      // the nearest point of the centre line
    float standing = 0;  // seconds below 2 km/h
};

FloorRace::FloorRace(const content::TrackLayout& layout, int trucks, bool raysSkipChassis)
    : layout_(layout), raysSkipChassis_(raysSkipChassis) {
    world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
    world_->setGravity({0, -9.81f, 0});
    // the road and the walls, each a mesh of its own as the game builds them
    for (auto build : {content::RoadMesh, content::WallMesh}) {
        std::vector<engine::Vector3> v;
        std::vector<int> t;
        build(layout, v, t);
        meshes_.push_back(std::make_unique<StaticMesh>(v, std::move(t), *world_));
    }
    const float g = 3000, y = -0.05f;  // the ground round the track, as the game lays it
    meshes_.push_back(std::make_unique<StaticMesh>(
        std::vector<engine::Vector3>{{-g, y, -g}, {-g, y, g}, {g, y, g}, {g, y, -g}}, std::vector<int>{0, 1, 2, 0, 2, 3},
        *world_));
    buildChassisShape();
    raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(world_.get());
    for (int i = 0; i < trucks; ++i) addTruck(startPlace(i));
}

// Vehicles and bodies come out of the world before they are freed. The meshes are cleared by hand
// because their destructors still call into the world.
FloorRace::~FloorRace() {
    for (auto& t : trucks_) {
        world_->removeAction(t->vehicle.get());
        world_->removeRigidBody(t->chassis.get());
    }
    meshes_.clear();
}

void FloorRace::Step() {
    for (auto& t : trucks_) drive(*t);
    // With 0 substeps Bullet advances by exactly the time given, in one step, without
    // interpolating.
    world_->stepSimulation(kStep, 0, kStep);
    for (auto& t : trucks_) {
        poses_.push_back(t->chassis->getWorldTransform());
        for (int w = 0; w < t->vehicle->getNumWheels(); ++w) poses_.push_back(t->vehicle->getWheelTransformWS(w));
    }
    poses_.clear();
}

void FloorRace::buildChassisShape() {
    const float w = Truck::kWidth, h = Truck::kHeight, l = Truck::kLength;
    const btVector3 com(0, 1.0f, 0);
    // Bullet's boxes take half extents, hence the division by 2.
    boxes_.push_back(std::make_unique<btBoxShape>(btVector3(w * 0.8f, 0.5f, l * 0.8f) / 2));
    boxes_.push_back(std::make_unique<btBoxShape>(btVector3(w, h, l) / 2));
    boxes_.push_back(std::make_unique<btBoxShape>(btVector3(w * 0.92f, h * 0.6f, l * 0.32f) / 2));
    // Heights are given above the root; subtracting the centre of mass turns 1.0, 1.6 and 2.05
    // into 0, 0.6 and 1.05.
    const btVector3 at[3] = {btVector3(0, 1.0f, 0), btVector3(0, 1.6f, 0), btVector3(0, 1.6f + 0.45f, l * 0.28f)};
    shape_ = std::make_unique<btCompoundShape>(false);
    for (size_t i = 0; i < 3; ++i) shape_->addChildShape(btTransform(btQuaternion::getIdentity(), at[i] - com), boxes_[i].get());
    shape_->calculateLocalInertia(Truck::kMass, inertia_);
}

btTransform FloorRace::startPlace(int i) const {
    std::vector<content::TrackLayout::Place> places = layout_.spawnPoints;
    places.insert(places.end(), layout_.botStarts.begin(), layout_.botStarts.end());
    const auto n = static_cast<int>(places.size());
    // Spawn points are filled first, then bot starts. With 8 places, truck 10 takes place 2, moved
    // 14 m back. The layout must hold at least one place, since n divides.
    const content::TrackLayout::Place& p = places[static_cast<size_t>(i % n)];
    // more trucks than places: the extra ones line up further back
    engine::Vector3 back = p.rotation * engine::Vector3{0, 0, -14.0f * static_cast<float>(i / n)};
    const engine::Quaternion& q = p.rotation;
    // raised a metre as the game spawns, and the centre of mass a metre above the root
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(p.position + back) + btVector3(0, 2.0f, 0));
}

void FloorRace::addTruck(const btTransform& pose) {
    auto& t = *trucks_.emplace_back(std::make_unique<Truck>());
    t.chassis = std::make_unique<btRigidBody>(Truck::kMass, nullptr, shape_.get(), inertia_);
    t.chassis->setWorldTransform(pose);
    t.chassis->setSleepingThresholds(0.1f, 0.1f);
    // Bullet scales the spin by (1 - damping) to the power of the step time, so this value works
    // out as dividing it by 1 + 0.05 * kStep each step.
    t.chassis->setDamping(0, 1 - std::pow(1 + 0.05f * kStep, -1 / kStep));  // the engine's angular drag
    // A truck at rest must stay awake, or the engine force would not get it moving again.
    t.chassis->setActivationState(DISABLE_DEACTIVATION);
    // Bullet's vehicle rays belong to the default group. Leaving that group out of the mask hides
    // the chassis from them, while trucks still collide with the meshes and each other.
    if (raysSkipChassis_)
        world_->addRigidBody(t.chassis.get(), btBroadphaseProxy::CharacterFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::DefaultFilter);
    else
        world_->addRigidBody(t.chassis.get());
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 32;
    tuning.m_suspensionCompression = 2.4f;
    tuning.m_suspensionDamping = 3.0f;
    tuning.m_frictionSlip = 1.05f;
    tuning.m_maxSuspensionTravelCm = 35;
    tuning.m_maxSuspensionForce = Truck::kMass * 9.81f * 4;
    t.vehicle = std::make_unique<btRaycastVehicle>(tuning, t.chassis.get(), raycaster_.get());
    // Right is x, up is y and forward is z, the same axes that drive() reads from the chassis
    // basis.
    t.vehicle->setCoordinateSystem(0, 1, 2);
    const float halfTrack = Truck::kWidth / 2 - 0.15f, axle = Truck::kLength / 2 - 1.0f;
    for (int i = 0; i < 4; ++i) {
        // Wheels 0 and 1 are the front pair; drive() relies on this order when it steers.
        bool front = i < 2, left = i % 2 == 0;
        // the wheels hang level with the centre of mass, a metre above the root
        btVector3 connection(left ? -halfTrack : halfTrack, 0, front ? axle : -axle);
        btWheelInfo& wheel = t.vehicle->addWheel(connection, {0, -1, 0}, {-1, 0, 0}, 0.55f, 0.55f, tuning, front);
        wheel.m_rollInfluence = 0.25f;
    }
    // As an action of the world, the vehicle updates its suspension and wheels inside
    // stepSimulation.
    world_->addAction(t.vehicle.get());
    t.target = Nearest(layout_.waypoints, pose.getOrigin());
    t.onLine = Nearest(layout_.centerLine, pose.getOrigin());
}

// Along the centre line, aiming 16 m ahead, at 75 km/h on the straights and 55 in the bends;
// a truck that has stood for 3 s is put back on the line, as the game's drivers do.
void FloorRace::drive(Truck& t) {
    btVector3 at = t.chassis->getCenterOfMassPosition();
    countWaypoint(t, at);
    const auto& line = layout_.centerLine;
    const int n = static_cast<int>(line.size());
    auto point = [&](int i) { return ToBt(line[static_cast<size_t>(((i % n) + n) % n)]); };
    // The place on the line only moves forward, by up to 8 points a step, and stops when the next
    // point is no nearer. It starts from the full scan in addTruck.
    for (int step = 0; step < 8 && point(t.onLine + 1).distance2(at) < point(t.onLine).distance2(at); ++step)
        t.onLine = (t.onLine + 1) % n;
    const btMatrix3x3& basis = t.chassis->getWorldTransform().getBasis();
    btVector3 forward = basis.getColumn(2), right = basis.getColumn(0);
    btVector3 to = point(t.onLine + 4) - at;
    to.setY(0);
    // Positive towards the chassis's x axis. A target 3 m along x and 4 m ahead gives 0.64 rad,
    // which the clamp below cuts to 0.5.
    float angle = std::atan2(to.dot(right), to.dot(forward));
    btVector3 a = point(t.onLine + 4) - point(t.onLine), b = point(t.onLine + 12) - point(t.onLine + 4);
    // The change of heading between the next 4 points and the 8 after them, so the truck slows
    // before it reaches the bend.
    float bend = std::fabs(std::atan2(a.cross(b).y(), a.dot(b)));
    float kmh = t.chassis->getLinearVelocity().dot(forward) * 3.6f;
    float wanted = bend > 0.15f ? 55.0f : 75.0f;
    float force = kmh < wanted ? 9000.0f : 0.0f;
    // Between the wanted speed and 8 km/h above it the truck coasts: in a bend it drives below 55
    // and brakes above 63.
    float brake = kmh > wanted + 8 ? 600.0f : 0.0f;
    for (int w = 0; w < 4; ++w) {
        t.vehicle->applyEngineForce(force / 4, w);
        t.vehicle->setBrake(brake, w);
        if (w < 2) t.vehicle->setSteeringValue(std::clamp(angle, -0.5f, 0.5f), w);
    }
    // Only speed along the truck's nose counts, and one step at 2 km/h or more starts the count
    // again.
    t.standing = std::fabs(kmh) < 2 ? t.standing + kStep : 0;
    if (t.standing > 3) putBackOnLine(t);
}

void FloorRace::countWaypoint(Truck& t, const btVector3& at) {
    const auto& points = layout_.waypoints;
    // Only the target waypoint is tested, within 40 m, so waypoints count in order and at most one
    // a step for each truck.
    if (ToBt(points[static_cast<size_t>(t.target)]).distance2(at) >= 40.0f * 40.0f) return;
    t.target = (t.target + 1) % static_cast<int>(points.size());
    ++passed_;
}

void FloorRace::putBackOnLine(Truck& t) {
    const auto& line = layout_.centerLine;
    btVector3 from = ToBt(line[static_cast<size_t>(t.onLine)]);
    btVector3 ahead = ToBt(line[static_cast<size_t>((t.onLine + 1) % static_cast<int>(line.size()))]) - from;
    // Forward is z, so x comes first in atan2: a line running along x gives a quarter turn.
    btQuaternion heading(btVector3(0, 1, 0), std::atan2(ahead.x(), ahead.z()));
    t.chassis->setWorldTransform(btTransform(heading, from + btVector3(0, 2, 0)));
    // Without clearing both velocities the truck would carry its old motion into the new place.
    t.chassis->setLinearVelocity({0, 0, 0});
    t.chassis->setAngularVelocity({0, 0, 0});
    t.vehicle->resetSuspension();
    t.standing = 0;
    ++resets_;
}

}  // namespace bench_race
