#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Collider;
}
namespace rooms {
struct Player;
}
namespace vehicle {
class CarController;
}

// The projectile part of a missile or bullet: who fired it and what happens when it touches
// something. The hit itself (damage) is decided by the truck it touches (PlayerManager); here
// the projectile only shows its hit effect and goes back to the pool.
class MissileExploder : public engine::Component {
public:
    engine::Ref<vehicle::CarController> controllerV3;  // the shooting truck of the latest real shot
    engine::Ref<engine::Collider> collider;            // the projectile's collider
    bool isBullet = false;                             // hit effect "Explosion2", else "Explosion"

    // The player credited with a hit, by actor number (-1: nobody).
    std::int32_t Owner() const { return owner_; }
    void setOwner(std::int32_t actorNumber) { owner_ = actorNumber; }
    // The credited player as the room knows them now, or null.
    const rooms::Player* OwnerPlayer() const;

    // Seconds after each activation before the collider comes on, so a shot does not touch
    // the muzzle it leaves.
    static constexpr float kColliderDelay = 0.02f;
    // The blast where a shot meets something, felt by damageable objects (IDamageObject)
    // within its radius: a missile's takes a truck's whole health, a bullet's a bullet hit.
    static constexpr float kMissileBlastDamage = 100, kMissileBlastRadius = 4;
    static constexpr float kBulletBlastDamage = 20, kBulletBlastRadius = 1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Switches the collider on (called once the launch delay has passed).
    void EnableCollider();

private:
    void setColliderOn(bool on);
    void DamageObjectsInBlast(const engine::Vector3& centre) const;
    bool touchesShooter(const engine::Collision& collision) const;

    std::int32_t owner_ = -1;
    double colliderDueAt_ = -1;  // game time at which EnableCollider is due; < 0: none pending
};
