#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

// How a pickup may be drawn towards trucks: movement rates and the radius are kept, and once
// the pickup allows it (`m_CanBeAttracted`) each frame moves its body on to where it should be.
// Nothing pulls it anywhere yet: that target is where the pickup already is, so pickups stay on
// their spots.
class TankSeeker : public engine::Component {
public:
    float m_MinMovementRate = 2;
    float m_MaxMovementRate = 10;
    float m_MaxAttractionRadius = 6;
    float m_MovementRateDifference = 0;
    float m_SqrMaxAttractionRadius = 6;  // the radius squared from the first frame on
    engine::Vector3 m_LerpDestination;
    engine::Ref<engine::Rigidbody> m_RigidBody;
    bool m_CanBeAttracted = false;

    void Start() override;
    void Update() override;
};
