#include "game/combat/MissileExploder.h"

#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "game/combat/IDamageObject.h"
#include "game/combat/ObjectPool.h"
#include "kits/rooms/RoomService.h"
#include "kits/vehicle/CarController.h"

namespace {
// Whether the object or one of its ancestors carries this car controller.
bool carries(const engine::GameObject& object, const vehicle::CarController* car) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (c.get() == car && !c->isPendingDestroy()) return true;
    return false;
}
}  // namespace

const rooms::Player* MissileExploder::OwnerPlayer() const {
    return owner_ < 0 ? nullptr : rooms::RoomService::Instance().GetPlayer(owner_);
}

void MissileExploder::Awake() {
    if (!collider)
        collider = engine::Ref<engine::Collider>(gameObject().GetComponentInChildren<engine::Collider>(true));
}

void MissileExploder::OnEnable() {
    setColliderOn(false);
    colliderDueAt_ = engine::Time::timeAsDouble() + kColliderDelay;
}

void MissileExploder::OnDisable() {
    setColliderOn(false);
    colliderDueAt_ = -1;
}

// The delayed switch-on is kept as a due time rather than an engine delayed call: shots are
// fired many times a second and this way a launch costs no allocation.
void MissileExploder::Update() {
    if (colliderDueAt_ >= 0 && engine::Time::timeAsDouble() >= colliderDueAt_) EnableCollider();
}

void MissileExploder::EnableCollider() {
    colliderDueAt_ = -1;
    setColliderOn(true);
}

void MissileExploder::setColliderOn(bool on) {
    if (engine::Collider* c = collider.get()) c->setEnabled(on);
}

bool MissileExploder::touchesShooter(const engine::Collision& collision) const {
    const vehicle::CarController* shooter = controllerV3.get();
    if (!shooter) return false;
    if (collision.collider && carries(collision.collider->gameObject(), shooter)) return true;
    return collision.gameObject && carries(*collision.gameObject, shooter);
}

void MissileExploder::OnCollisionEnter(const engine::Collision& collision) {
    // Already back in the pool: a second contact of the same step changes nothing.
    if (!gameObject().activeInHierarchy()) return;
    if (touchesShooter(collision)) return;  // a shot passes through its own truck

    const engine::Vector3 at = collision.contactCount() > 0 ? collision.GetContact(0).point : transform().position();
    DamageObjectsInBlast(at);
    ObjectPool* pool = ObjectPool::instance.get();
    if (pool) {
        if (engine::GameObject* effect = pool->GetObjectForType(isBullet ? "Explosion2" : "Explosion", false))
            effect->transform().setPosition(at);
        pool->PoolObject(&gameObject());
    } else {
        gameObject().SetActive(false);  // no pool in the scene: at least stop flying
    }
}

// Every damageable object the blast reaches takes its damage once, credited to the shot's
// owner. Blasts of look-alike shots count too: whichever client may destroy the object (the
// pickups' master client) sees the blast of every shot. Only the pickups' layer is searched
// when the scene names one, so that most contacts cost one empty query.
void MissileExploder::DamageObjectsInBlast(const engine::Vector3& centre) const {
    const int powerups = engine::LayerMask::NameToLayer("Powerups");
    const int layers = powerups >= 0 ? 1 << powerups : engine::Physics::AllLayers;
    const float radius = isBullet ? kBulletBlastRadius : kMissileBlastRadius;
    const float damage = isBullet ? kBulletBlastDamage : kMissileBlastDamage;
    std::unordered_set<IDamageObject*> struck;
    for (engine::Collider* collider :
         engine::Physics::OverlapSphere(centre, radius, layers, engine::QueryTriggerInteraction::Collide)) {
        auto* target = collider->gameObject().GetComponentInParent<IDamageObject>();
        if (!target || !target->isAlive() || !struck.insert(target).second) continue;
        target->SetDamagedBy(owner_, gameObject().tag);
        target->Damage(damage);
    }
}
