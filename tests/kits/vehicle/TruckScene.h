#pragma once
// Scenes for the vehicle kit's tests and benchmark: a flat ground, walls, a stadium-shaped
// lap of waypoints and a 3.2 t truck template built from the kit's components.
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicle/AIController.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/CarWheel.h"
#include "kits/vehicle/WaypointsContainer.h"

namespace vehicle::testing {

// A flat static ground whose top is at y = 0.
inline engine::GameObject* MakeGround(engine::Scene& scene, float size = 600) {
    engine::GameObject* g = scene.CreateGameObject("Ground");
    g->transform().setPosition({0, -1, 0});
    g->AddComponent<engine::BoxCollider>()->setSize({size, 2, size});
    return g;
}

inline engine::GameObject* MakeWall(engine::Scene& scene, const engine::Vector3& centre, const engine::Vector3& size,
                                    float yawDegrees = 0) {
    engine::GameObject* w = scene.CreateGameObject("Wall");
    w->transform().SetPositionAndRotation(centre, engine::Quaternion::Euler(0, yawDegrees, 0));
    w->AddComponent<engine::BoxCollider>()->setSize(size);
    return w;
}

// Fills a truck object: chassis box, rigid body with a low centre of mass, four wheels
// (front ones steer, rear ones take the handbrake, all driven) and the car controller.
inline void BuildTruck(engine::GameObject& root, float maxSpeed = 120) {
    engine::Scene& scene = root.scene();
    scene.BeginConstruction();
    auto* chassis = root.AddComponent<engine::BoxCollider>();
    chassis->setSize({2.5f, 1.8f, 6.4f});
    chassis->setCenter({0, 1.6f, 0});
    auto* body = root.AddComponent<engine::Rigidbody>();
    (void)body;
    auto* car = root.AddComponent<CarController>();
    car->maxSpeed = maxSpeed;
    car->centerOfMass = engine::Vector3{0, 1.0f, 0};
    for (int i = 0; i < 4; ++i) {
        bool front = i < 2, left = i % 2 == 0;
        engine::GameObject* w = scene.CreateGameObject(std::string(front ? "Front" : "Rear") + (left ? "Left" : "Right"),
                                                       &root.transform());
        w->transform().setLocalPosition({left ? -1.1f : 1.1f, 1.0f, front ? 2.2f : -2.2f});
        auto* wheel = w->AddComponent<CarWheel>();
        wheel->steer = front;
        wheel->handbrake = !front;
    }
    scene.EndConstruction();
}

inline CarController* MakeTruck(engine::Scene& scene, const std::string& name, const engine::Vector3& position,
                                float yawDegrees = 0, float maxSpeed = 120, bool withAI = false) {
    scene.BeginConstruction();
    engine::GameObject* root = scene.CreateGameObject(name);
    root->transform().SetPositionAndRotation(position, engine::Quaternion::Euler(0, yawDegrees, 0));
    BuildTruck(*root, maxSpeed);
    if (withAI) root->AddComponent<AIController>();
    scene.EndConstruction();
    return root->GetComponent<CarController>();
}

// A stadium lap: two straights of `straight` metres joined by half circles of `radius`,
// waypoints about every 10 m, driven anticlockwise seen from above starting at the origin
// heading +z.
inline WaypointsContainer* MakeStadium(engine::Scene& scene, float straight = 80, float radius = 30) {
    engine::GameObject* o = scene.CreateGameObject("Waypoints");
    auto* track = o->AddComponent<WaypointsContainer>();
    const float pi = 3.14159265f;
    auto add = [&](float x, float z) { track->AddWaypoint({x, 0, z}); };
    int straightSteps = static_cast<int>(straight / 10);
    int arcSteps = static_cast<int>(pi * radius / 10);
    for (int i = 0; i < straightSteps; ++i) add(0, straight * i / straightSteps);
    for (int i = 0; i < arcSteps; ++i) {
        float a = pi * i / arcSteps;  // turning left round the centre (-radius, straight)
        add(-radius + radius * std::cos(a), straight + radius * std::sin(a));
    }
    for (int i = 0; i < straightSteps; ++i) add(-2 * radius, straight - straight * i / straightSteps);
    for (int i = 0; i < arcSteps; ++i) {
        float a = pi * i / arcSteps;
        add(-radius - radius * std::cos(a), -radius * std::sin(a));
    }
    return track;
}

}  // namespace vehicle::testing
