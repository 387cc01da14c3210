#include "game/pickups/PickupBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/combat/PlayerManager.h"
#include "game/pickups/TankSeeker.h"
#include "game/pickups/DestroyForAll.h"
#include "game/core/ProcessStart.h"
#include "kits/rooms/RoomService.h"

namespace {
// Tests put the process back to its start; the listeners go with it.
const bool registered = [] {
    ProcessStart::Register([] { PickupBase::onTaken.Clear(); });
    return true;
}();
}  // namespace

void PickupBase::Awake() {
    m_PickupLayer = engine::LayerMask::NameToLayer("Vehicles");
    if (!trigger) trigger = engine::Ref<engine::Collider>(gameObject().GetComponent<engine::Collider>());
    if (engine::Collider* c = trigger.get()) c->setEnabled(false);
    alive_ = true;
}

// In play (blasts reach it) while enabled.
void PickupBase::OnEnable() { JoinPlay(); }
void PickupBase::OnDisable() { LeavePlay(); }

void PickupBase::Start() {
    if (auto* seeker = gameObject().GetComponent<TankSeeker>()) {
        m_Attractor = engine::Ref<TankSeeker>(seeker);
        m_AttractorActivationTime = engine::Time::time() + m_AttractorActivationDelay;
    }
}

void PickupBase::Update() {
    if (m_ColliderEnableCount >= 0) {
        --m_ColliderEnableCount;
        if (m_ColliderEnableCount == 0)
            if (engine::Collider* c = trigger.get()) c->setEnabled(true);
    }
    if (m_AttractorActivationTime > 0 && engine::Time::time() >= m_AttractorActivationTime) {
        if (TankSeeker* seeker = m_Attractor.get()) seeker->m_CanBeAttracted = true;
        m_AttractorActivationTime = 0;
    }
}

bool PickupBase::OnMasterClient() { return rooms::RoomService::Instance().IsMasterClient(); }

PlayerManager* PickupBase::CombatControllerOf(engine::GameObject& collector) {
    return collector.GetComponentInParent<PlayerManager>();
}

// Each truck collider that drives in reports itself; the first one on the master client
// takes the pickup, and anything after that (another collider of the same truck, a second
// truck in the same physics step) finds it taken.
void PickupBase::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& entering = other.gameObject();
    if (entering.layer != m_PickupLayer || collected_ || !alive_) return;
    showCollectionEffect();
    if (!OnMasterClient()) return;
    collected_ = true;
    OnPickupCollected(entering);
    if (PlayerManager* taker = CombatControllerOf(entering)) onTaken.Invoke(*taker, m_PickupName);
    DestroyForAll(gameObject());
}

void PickupBase::OnPickupCollected(engine::GameObject& collector) {
    if (PlayerManager* combat = CombatControllerOf(collector)) combat->AddPickupName(m_PickupName);
}

// The effect 1 unit above the pickup, facing straight up; once per pickup on each client.
void PickupBase::showCollectionEffect() {
    if (effectShown_ || m_CollectionEffect.empty()) return;
    effectShown_ = true;
    engine::Prefabs::Instantiate(m_CollectionEffect, transform().position() + engine::Vector3::up(),
                                 engine::Quaternion::LookRotation(engine::Vector3::up(), engine::Vector3::back()));
}

engine::Vector3 PickupBase::GetPosition() const { return transform().position(); }

void PickupBase::SetDamagedBy(std::int32_t playerNumber, const std::string&) { m_DestroyingPlayer = playerNumber; }

// Pickups belong to the master client, so its blasts decide; on the other clients the pickup
// goes when the master's destruction arrives.
void PickupBase::Damage(float amount) {
    if (!(amount >= m_MinDamage) || !alive_ || collected_ || !OnMasterClient()) return;
    alive_ = false;
    DestroyForAll(gameObject());
}
