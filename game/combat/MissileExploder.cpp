#include "game/combat/MissileExploder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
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
// pickups' master client) sees the blast of every shot.
void MissileExploder::DamageObjectsInBlast(const engine::Vector3& centre) const {
    const auto& inPlay = IDamageObject::InPlay();
    if (inPlay.empty()) return;
    const float radius = isBullet ? kBulletBlastRadius : kMissileBlastRadius;
    const float damage = isBullet ? kBulletBlastDamage : kMissileBlastDamage;
    // Taken first: a destroyed object may leave play while the others are dealt with.
    static std::vector<IDamageObject*> struck;  // reused from blast to blast
    struck.clear();
    for (IDamageObject* target : inPlay)
        if (target->isAlive() && engine::Vector3::Distance(target->GetPosition(), centre) <= radius) struck.push_back(target);
    for (IDamageObject* target : struck) {
        target->SetDamagedBy(owner_, gameObject().tag);
        target->Damage(damage);
    }
}
