#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

// Shakes an interface element side to side and bobs it up and down with smooth noise, on real
// time so a paused game still shakes. The element is placed relative to its parent's origin
// every frame, never moved on from where it was.
class UiShake : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_ShakeParent;  // the element that is moved
    engine::Vector3 m_ShakeDirections;              // per-axis factors of the offset
    float m_ShakeMagnitude = 0;
    float m_ShakeScale = 0;       // speed of the side-to-side noise
    float m_BobFrequency = 0;     // frequency of the vertical bob
    float m_BobNoiseScale = 0;    // speed of the noise that modulates the bob

    // The offset at real time t with the smoothed frame time s.
    engine::Vector3 OffsetAt(float t, float s) const;

    void Update() override;
};
