/*
 * Deactivates its own object when a collider tagged PlayerCollider enters; others are ignored.
 */
#include "game/race/StartHider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

void StartHider::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("PlayerCollider")) gameObject().SetActive(false);
}
