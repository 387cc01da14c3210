/*
 * Runs trucks on plain Bullet: the constructor lays down a static ground, AddTruck builds a body
 * with four wheels and hooks the vehicle into the world as an action, and Step advances everything
 * in 0.02 s ticks. The world keeps raw pointers, while three vectors own the shapes, bodies and
 * vehicles, so the order of teardown matters.
 */
#pragma once
// A Bullet world with a flat ground and trucks built straight on Bullet, without the engine:
// for testing the vehicle model on its own (and as the bare baseline of the benchmark).
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "kits/vehicle/TruckVehicle.h"
#include "kits/vehicle/WheelRaycaster.h"

namespace vehicle::testing {

class BareTruckWorld {
public:
    BareTruckWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        auto* groundShape = new btBoxShape(btVector3(2000, 1, 2000));
        shapes.emplace_back(groundShape);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, groundShape);
        // The ground box is 1 m in half height, so a centre at y = -1 puts its top at y = 0.
        info.m_startWorldTransform.setOrigin(btVector3(0, -1, 0));
        info.m_friction = 0.9f;
        bodies.emplace_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    // Vehicles and bodies leave the world here because members die in reverse order of
    // declaration: bodies and shapes are freed before world, whose own destructor still walks the
    // objects left in it.
    ~BareTruckWorld() {
        for (auto& t : trucks) world.removeAction(t.get());
        trucks.clear();
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    // A 3 t truck with four driven wheels, front ones steering, rear ones on the handbrake.
    TruckVehicle* AddTruck(const btVector3& position, float yawRadians = 0, TruckSetup setup = {}) {
        auto* box = new btBoxShape(btVector3(1.25f, 0.9f, 3.2f));
        auto* compound = new btCompoundShape();
        // The body's origin is its centre of mass, so raising the box by 0.45 keeps the weight
        // low: the hull spans y -0.45 to 1.35. A compound does not own its children, hence both
        // shapes are stored.
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.45f, 0)), box);
        shapes.emplace_back(box);
        shapes.emplace_back(compound);
        const float mass = 3000;
        btVector3 inertia;
        btBoxShape(btVector3(1.25f, 1.1f, 3.2f)).calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion(btVector3(0, 1, 0), yawRadians), position);
        info.m_friction = 0.6f;
        bodies.emplace_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = bodies.back().get();
        // Bullet would otherwise put a truck at rest to sleep.
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body);
        auto truck = std::make_unique<TruckVehicle>(body, std::make_unique<WheelRaycaster>(&world, body), setup);
        for (int i = 0; i < 4; ++i) {
            WheelSetup w;
            // Wheels come out as 0 front left, 1 front right, 2 rear left, 3 rear right.
            bool front = i < 2, left = i % 2 == 0;
            w.connection = btVector3(left ? -1.1f : 1.1f, -0.25f, front ? 2.2f : -2.2f);
            w.front = w.steer = front;
            w.handbrake = !front;
            w.axle = front ? 0 : 1;
            truck->AddWheel(w);
        }
        world.addAction(truck.get());
        trucks.push_back(std::move(truck));
        return trucks.back().get();
    }

    void Step(int steps = 1) {
        // With zero substeps Bullet takes one step of exactly the given length and carries no time
        // over.
        for (int i = 0; i < steps; ++i) world.stepSimulation(0.02f, 0, 0.02f);
    }
    // Adding 0.5 rounds to the nearest step, so a quotient of 49.9999 still gives 50.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<TruckVehicle>> trucks;
};

}  // namespace vehicle::testing
