/*
 * Steers a projectile by writing its transform each frame instead of letting physics carry it.
 * Each update either chases the current target or flies straight and then searches, so a target
 * found in one frame is first chased in the next. Both paths end by zeroing the body's velocities.
 */
#include "game/combat/Homing.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/MConstants.h"
#include "kits/vehicle/CarController.h"

void Homing::Awake() { body_ = gameObject().GetComponent<engine::Rigidbody>(); }

// Overwrites whatever these three fields held before, but leaves `target` and `lag` alone, because
// the launcher fills those in before it activates the shot.
void Homing::Start() {
    rocketTurnSpeed = 50;
    rocketSpeed = 45;
    randomOffset = 0;
}

void Homing::Update() {
    float dt = engine::Time::deltaTime();
    // A target that is switched off or parked is still chased; only a destroyed one is lost.
    if (engine::GameObject* chased = target.get()) {
        chase(*chased, dt);
    } else {
        flyStraight(dt);
        SearchTarget();
    }
    holdStill();
}

void Homing::chase(engine::GameObject& chased, float dt) {
    engine::Transform& t = transform();
    engine::Vector3 toTarget = chased.transform().position() - t.position();
    if (randomOffset != 0) toTarget += engine::Random::insideUnitSphere() * randomOffset;
    // On top of the target there is no direction to normalise, so the current heading is kept.
    if (toTarget.sqrMagnitude() > 1e-12f) {
        engine::Quaternion wanted = engine::Quaternion::LookRotation(toTarget.normalized());
        t.setRotation(engine::Quaternion::RotateTowards(t.rotation(), wanted, rocketTurnSpeed * dt));
    }
    // Moves along its own nose, not straight at the target, so a limited turn rate gives a curved
    // path. At speed 45 and lag 1 that is 112.5 units per second; lag 1.2 makes it 135.
    t.setPosition(t.position() + t.forward() * (rocketSpeed * dt * lag * 2.5f));
}

void Homing::flyStraight(float dt) {
    engine::Transform& t = transform();
    t.setPosition(t.position() + t.forward() * (dt * drivespeed * lag * 1.5f));
}

// The flight is steered by hand; contacts (the shooter's own body, which the shot passes
// through) must not push it off course.
void Homing::holdStill() {
    if (!body_ || body_->isKinematic() || !body_->isActiveAndEnabled()) return;
    body_->setVelocity(engine::Vector3::zero());
    body_->setAngularVelocity(engine::Vector3::zero());
}

void Homing::SearchTarget() {
    const bool multiPlayer = MConstants::CurrentGameMode == MConstants::MULTI_PLAYER;
    const float radius = multiPlayer ? 12.0f : 5.0f;
    const engine::Transform& t = transform();
    static std::vector<engine::RaycastHit> hits;  // reused: every shot searches every frame
    engine::Physics::SphereCastAll(t.position(), radius, t.forward(), hits, engine::Physics::Infinity, targetLayers);
    for (const engine::RaycastHit& hit : hits) {
        // A hit at exactly 5 units is still passed over.
        if (!hit.collider || hit.distance <= kMinimumTargetDistance) continue;
        engine::GameObject& struck = hit.collider->gameObject();
        bool aiCar = struck.CompareTag("AICarCollider");
        bool truck = multiPlayer && struck.GetComponentInParent<vehicle::CarController>() != nullptr;
        if (aiCar || truck) {
            // The first hit that qualifies wins, and the struck collider's own object is chased,
            // not the truck's root.
            target = engine::Ref<engine::GameObject>(&struck);
            return;
        }
    }
}
