/*
 * Start works out the derived values and finds the body; Update does nothing until PickupBase sets
 * m_CanBeAttracted, or when there is no body to move.
 */
#include "game/pickups/TankSeeker.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

void TankSeeker::Start() {
    m_SqrMaxAttractionRadius = m_MaxAttractionRadius * m_MaxAttractionRadius;
    m_MovementRateDifference = m_MaxMovementRate - m_MinMovementRate;
    m_RigidBody = engine::Ref<engine::Rigidbody>(gameObject().GetComponent<engine::Rigidbody>());
}

void TankSeeker::Update() {
    engine::Rigidbody* body = m_RigidBody.get();
    if (!m_CanBeAttracted || !body) return;
    m_LerpDestination = transform().position();
    body->MovePosition(m_LerpDestination);
}
