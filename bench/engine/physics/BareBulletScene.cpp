/*
 * Builds the driving scene directly on Bullet and steps it, as a baseline for the engine's
 * physics. The constructor adds the track, then the loose bodies, then the vehicles, with their
 * layout and settings taken from DrivingScene. Step() throws the loose bodies up when a kick is
 * due, advances Bullet once and copies out the poses. bodies_ owns the rigid bodies while Bullet's
 * world holds raw pointers to them, so the destructor detaches vehicles and bodies before the
 * members are freed.
 */
#include "BareBulletScene.h"

#include <cmath>

#include "DrivingScene.h"

namespace physics_bench {

namespace {
// The same body settings the engine gives its bodies, so that only the engine's own work
// differs: sleeping thresholds and the engine's default angular drag of 0.05.
void likeTheEngine(btRigidBody& body) {
    body.setSleepingThresholds(0.1f, 0.1f);
    // Bullet multiplies spin by (1 - damping)^dt, so this value makes each step divide it by 1 +
    // 0.05 * dt. At 0.02 s that is 1 - 1.001^-50, about 0.0487.
    float angularDamping = 1 - std::pow(1 + 0.05f * DrivingScene::kStep, -1 / DrivingScene::kStep);
    body.setDamping(0, angularDamping);
}

btVector3 toBt(const engine::Vector3& v) { return {v.x, v.y, v.z}; }
}  // namespace

BareBulletScene::BareBulletScene() {
    world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
    world_->setGravity(btVector3(0, -9.81f, 0));

    // Bullet's index/vertex array keeps pointers into these two vectors, so they must stay alive
    // and unresized as long as the track shape is used.
    vertices_ = DrivingScene::TrackVertices();
    triangles_ = DrivingScene::TrackTriangles();
    meshArrays_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles_.size() / 3), triangles_.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(vertices_.size() / 3), vertices_.data(), 3 * static_cast<int>(sizeof(float)));
    trackShape_ = std::make_unique<btBvhTriangleMeshShape>(meshArrays_.get(), true);
    auto& track = bodies_.emplace_back(std::make_unique<btRigidBody>(0, nullptr, trackShape_.get()));
    world_->addRigidBody(track.get());

    for (const LooseBody& spec : DrivingScene::LooseBodies()) {
        btCollisionShape* shape = spec.ball ? static_cast<btCollisionShape*>(&ball_) : &box_;
        btVector3 inertia;
        shape->calculateLocalInertia(spec.mass, inertia);
        auto& body = bodies_.emplace_back(std::make_unique<btRigidBody>(spec.mass, nullptr, shape, inertia));
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(spec.position)));
        likeTheEngine(*body);
        world_->addRigidBody(body.get());
        loose_.push_back(body.get());
    }

    hull_ = std::make_unique<btBoxShape>(DrivingScene::ChassisHalfExtents());
    chassisShape_ = std::make_unique<btCompoundShape>(false);
    chassisShape_->addChildShape(btTransform(btQuaternion::getIdentity(), DrivingScene::HullOffset()), hull_.get());
    btVector3 inertia;
    hull_->calculateLocalInertia(DrivingScene::kChassisMass, inertia);
    float lift = DrivingScene::HullOffset().y();
    // Parallel axis theorem: moving the hull 0.5 m up adds 800 * 0.25 = 200 to the x and z
    // inertia. The y axis runs through the hull's centre, so it gains nothing.
    inertia += btVector3(lift * lift, 0, lift * lift) * DrivingScene::kChassisMass;  // the hull sits above
    raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(world_.get());
    for (const engine::Vector3& start : DrivingScene::VehicleStarts()) {
        auto& chassis = bodies_.emplace_back(
            std::make_unique<btRigidBody>(DrivingScene::kChassisMass, nullptr, chassisShape_.get(), inertia));
        chassis->setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(start)));
        likeTheEngine(*chassis);
        world_->addRigidBody(chassis.get());
        auto& vehicle = vehicles_.emplace_back(
            std::make_unique<btRaycastVehicle>(DrivingScene::Tuning(), chassis.get(), raycaster_.get()));
        DrivingScene::FitWheels(*vehicle);
        world_->addAction(vehicle.get());
    }
    poses_.resize(bodies_.size());
}

BareBulletScene::~BareBulletScene() {
    for (auto& v : vehicles_) world_->removeAction(v.get());
    for (auto& b : bodies_) world_->removeRigidBody(b.get());
}

void BareBulletScene::kick() {
    int round = steps_ / DrivingScene::kKickEvery;
    for (size_t i = 0; i < loose_.size(); ++i) {
        engine::Vector3 k = DrivingScene::Kick(static_cast<int>(i), round);
        // Kick() is per kilogram, so scaling by mass gives light and heavy bodies the same change
        // of velocity.
        loose_[i]->applyCentralImpulse(toBt(k) * loose_[i]->getMass());
        // An impulse alone does not wake a sleeping body in Bullet.
        loose_[i]->activate(true);
    }
}

float BareBulletScene::meanVehicleSpeed() const {
    float sum = 0;
    for (auto& v : vehicles_) sum += v->getCurrentSpeedKmHour();
    return sum / static_cast<float>(vehicles_.size());
}

void BareBulletScene::Step() {
    if (steps_ % DrivingScene::kKickEvery == 0) kick();
    // Zero substeps makes Bullet take exactly one step of the given length, with no time
    // accumulated or interpolated.
    world_->stepSimulation(DrivingScene::kStep, 0, DrivingScene::kStep);
    // A sleeping body does not move, so its last copied pose still holds.
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i]->isActive()) poses_[i] = bodies_[i]->getWorldTransform();
    ++steps_;
}

}  // namespace physics_bench
