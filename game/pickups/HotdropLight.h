#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class DropAnimator;

// A drop-in: `m_DropObject` falls onto this object's spot from the sky while the object's
// animation plays, along a path chosen when the object is created: up to 30 degrees off the
// vertical, with nothing in the way for 350 units. When no clear path turns up in
// kDirectionTries tries (a roof over the spot) it comes straight down. The master client ends
// the drop-in for everybody once the animation is over.
class HotdropLight : public engine::Component {
public:
    float m_DropTime = 5;          // seconds the drop takes (the animation's length)
    float m_DropAnglePitch = 0;    // degrees off the vertical, chosen when created
    float m_DropAngleYaw = 0;      // degrees round the vertical, chosen when created
    float m_DropRatio = 0;         // 0 in the sky .. 1 on the spot, from the animation
    engine::Ref<engine::GameObject> m_DropObject;
    float m_DropHeight = 25;
    engine::Vector3 m_DropStartPosition;
    engine::Ref<DropAnimator> m_MyAnimator;

    static constexpr int kDirectionTries = 32;
    static constexpr float kMaxPitch = 30;
    static constexpr float kClearance = 1;        // radius of the sphere cast along a path
    static constexpr float kClearDistance = 350;  // how far up a path must be clear

    float dropTime() const { return m_DropTime; }
    // The way up from the spot to where the drop starts.
    engine::Vector3 dropDirection() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void chooseDirection();

    bool ending_ = false;
};
