/*
 * Shoots for the player's truck at intervals: Start sets the first decision time, and Update waits
 * for it, casts a ray and fires if that finds a target.
 */
#include "app/gravelmaw/Autopilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/combat/PlayerManager.h"
#include "game/core/MConstants.h"

void Autopilot::Start() { nextDecision_ = engine::Time::time() + decisionSeconds; }

void Autopilot::Update() {
    float now = engine::Time::time();
    if (now < nextDecision_) return;  // before the truck's controller is looked up: every frame
    auto* combat = gameObject().GetComponent<PlayerManager>();
    if (!combat || combat->isDead || MConstants::isRaceOver || !MConstants::isTimeStart) return;
    // Set before the look ahead, so finding nothing also costs a full interval, while the returns
    // above retry next frame.
    nextDecision_ = now + decisionSeconds;
    // Cleared so that the test below cannot pass on an earlier decision's target.
    combat->target.reset();
    combat->RayCast();
    if (!combat->target) return;
    if (combat->missileCollected() > 0)
        combat->FireMissile();
    else
        combat->FireBullets();
}
