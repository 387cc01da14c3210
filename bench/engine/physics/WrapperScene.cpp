/*
 * Builds the driving scene from engine objects and steps it either through the physics hooks alone
 * or as whole frames. The constructor resets the engine, creates the track, loose bodies and
 * chassis, syncs them into Bullet and only then attaches the raycast vehicles. Step() and
 * StepFrame() share one step counter, so kicks fall at the same step numbers in both. The engine
 * is a shared instance, so creating or destroying one of these scenes resets it for any other
 * still alive.
 */
#include "WrapperScene.h"

#include <btBulletDynamicsCommon.h>

#include "DrivingScene.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace physics_bench {

using namespace engine;

WrapperScene::WrapperScene() {
    Engine::get().ResetForTests();
    Scene& scene = Engine::get().scene();

    auto mesh = std::make_shared<CollisionMesh>();
    std::vector<float> v = DrivingScene::TrackVertices();
    for (size_t i = 0; i < v.size(); i += 3) mesh->vertices.push_back({v[i], v[i + 1], v[i + 2]});
    mesh->triangles = DrivingScene::TrackTriangles();
    scene.CreateGameObject("track")->AddComponent<MeshCollider>()->setMesh(mesh);

    for (const LooseBody& spec : DrivingScene::LooseBodies()) {
        GameObject* o = scene.CreateGameObject(spec.ball ? "ball" : "box");
        o->transform().setPosition(spec.position);
        // The colliders keep their default sizes. The comparison holds only while these match the
        // bare scene's 0.5 m ball radius and 0.5 m box half extents.
        if (spec.ball)
            o->AddComponent<SphereCollider>();
        else
            o->AddComponent<BoxCollider>();
        auto* body = o->AddComponent<Rigidbody>();
        body->setMass(spec.mass);
        loose_.push_back(body);
    }

    std::vector<Rigidbody*> chassis;
    for (const Vector3& start : DrivingScene::VehicleStarts()) {
        GameObject* truck = scene.CreateGameObject("truck");
        truck->transform().setPosition(start);
        auto* body = truck->AddComponent<Rigidbody>();
        body->setMass(DrivingScene::kChassisMass);
        // Keeps the centre of mass at the truck's origin, 0.5 m below the middle of the hull, as
        // in the bare scene.
        body->setCenterOfMass(Vector3::zero());
        GameObject* hull = scene.CreateGameObject("hull", &truck->transform());
        btVector3 lift = DrivingScene::HullOffset(), half = DrivingScene::ChassisHalfExtents();
        hull->transform().setLocalPosition({lift.x(), lift.y(), lift.z()});
        // setSize() is given full lengths, so the half extents 1, 0.5 and 2 become 2 x 1 x 4 m.
        hull->AddComponent<BoxCollider>()->setSize({half.x() * 2, half.y() * 2, half.z() * 2});
        chassis.push_back(body);
    }

    Physics::SyncTransforms();  // the chassis bodies enter Bullet's world
    for (Rigidbody* body : chassis) {
        // The vehicle keeps a plain pointer to its raycaster, so raycasters_ owns it and must
        // outlive vehicles_.
        auto& raycaster = raycasters_.emplace_back(std::make_unique<VehicleRaycaster>(*body));
        auto& vehicle = vehicles_.emplace_back(
            std::make_unique<btRaycastVehicle>(DrivingScene::Tuning(), body->bulletBody(), raycaster.get()));
        DrivingScene::FitWheels(*vehicle);
        Physics::bulletWorld().addAction(vehicle.get());
    }
}

WrapperScene::~WrapperScene() {
    // The vehicles point at chassis bodies and are known to Bullet's world, so they are detached
    // and freed before the reset takes the scene down.
    for (auto& v : vehicles_) Physics::bulletWorld().removeAction(v.get());
    vehicles_.clear();
    Engine::get().ResetForTests();
}

void WrapperScene::kick() {
    int round = steps_ / DrivingScene::kKickEvery;
    // Multiplying by mass turns the push per kilogram into an impulse: a 5 kg body gets 25 upward,
    // which is 5 m/s.
    for (size_t i = 0; i < loose_.size(); ++i)
        loose_[i]->AddForce(DrivingScene::Kick(static_cast<int>(i), round) * loose_[i]->mass(), ForceMode::Impulse);
}

void WrapperScene::Step() {
    if (steps_ % DrivingScene::kKickEvery == 0) kick();
    PhysicsWorld& world = PhysicsWorld::get();
    world.OnPhysicsStep(DrivingScene::kStep);
    world.OnAfterPhysicsStep();
    ++steps_;
}

float WrapperScene::meanVehicleSpeed() const {
    float sum = 0;
    for (auto& v : vehicles_) sum += v->getCurrentSpeedKmHour();
    // Bullet's speed is negative for a vehicle moving backwards, so opposite directions would
    // cancel in this mean.
    return sum / static_cast<float>(vehicles_.size());
}

void WrapperScene::StepFrame() {
    if (steps_ % DrivingScene::kKickEvery == 0) kick();
    // The frame lasts kStep so that it holds one physics step. A different length would put steps_
    // and the kicks out of time with the simulation.
    Engine::get().RunFrame(DrivingScene::kStep);
    ++steps_;
}

}  // namespace physics_bench
