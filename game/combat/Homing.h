#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"

namespace engine {
class Rigidbody;
}

// Guidance of a missile or bullet. Without a target it flies straight ahead and looks for
// one with a sphere cast every frame; with a target it turns towards it at a limited rate
// and flies faster. `lag` speeds up the look-alike shots of other clients so that they make
// up for the time their message took.
class Homing : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    float drivespeed = 40;       // straight flight: 1.5 x this units per second
    float lag = 1;               // 1 for real shots, 1 + delay for look-alikes
    float rocketTurnSpeed = 50;  // degrees per second while chasing
    float rocketSpeed = 45;      // chase: 2.5 x this units per second
    float randomOffset = 0;      // radius of the random aim offset while chasing
    // Layers the target search looks at. Every layer by default; a scene that keeps its trucks
    // on their own layers narrows it, which makes each search far cheaper.
    int targetLayers = engine::Physics::DefaultRaycastLayers;

    // Units from the projectile a hit must be to become the target.
    static constexpr float kMinimumTargetDistance = 5;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Looks along the flight path for something to chase; sets `target` when it finds it.
    void SearchTarget();

private:
    void chase(engine::GameObject& chased, float dt);
    void flyStraight(float dt);
    void holdStill();

    engine::Rigidbody* body_ = nullptr;
};
