#include "game/race/AICarCrashSlowMotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/MConstants.h"

namespace {
bool isPlayerPart(const engine::GameObject* o) { return o && (o->CompareTag("PlayerCollider") || o->CompareTag("Player")); }
}  // namespace

void AICarCrashSlowMotion::OnCollisionEnter(const engine::Collision& collision) {
    // The player's truck is tagged on its root or on its collider child: either counts.
    bool hitPlayer = isPlayerPart(collision.gameObject) ||
                     (collision.collider && isPlayerPart(&collision.collider->gameObject()));
    if (!hitPlayer) return;
    auto* body = gameObject().GetComponent<engine::Rigidbody>();
    if (!body || body->velocity().magnitude() <= minimumSpeed) return;
    engine::Time::setTimeScale(slowTimeScale);
    // A second crash within the slow second starts the second again.
    CancelInvoke(&AICarCrashSlowMotion::EndSlowMotion);
    Invoke(&AICarCrashSlowMotion::EndSlowMotion, slowSeconds);
}

void AICarCrashSlowMotion::EndSlowMotion() { engine::Time::setTimeScale(MConstants::TIME_SCALE); }
