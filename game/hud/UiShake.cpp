/*
 * Computes an offset from the clock alone and writes it as the element's local position, so no
 * shake state is kept between frames.
 */
#include "game/hud/UiShake.h"

#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

engine::Vector3 UiShake::OffsetAt(float t, float s) const {
    using engine::Mathf;
    // Noise from 0 to 1 is stretched to -1 to 1. The time shifts of 100 and 50 keep the axes from
    // moving alike.
    float x = m_ShakeMagnitude * (2 * Mathf::PerlinNoise(t * m_ShakeScale, s) - 1);
    float z = m_ShakeMagnitude * (2 * Mathf::PerlinNoise((t + 100) * m_ShakeScale, s) - 1);
    // The absolute sine makes the bob bounce to one side only: a frequency of 2 gives two bounces
    // a second.
    float y = std::fabs(std::sin(t * std::numbers::pi_v<float> * m_BobFrequency)) * m_ShakeMagnitude *
              Mathf::PerlinNoise((t + 50) * m_BobNoiseScale, s);
    return {x * m_ShakeDirections.x, y * m_ShakeDirections.y, z * m_ShakeDirections.z};
}

void UiShake::Update() {
    engine::GameObject* target = m_ShakeParent.get();
    if (!target) return;
    target->transform().setLocalPosition(
        OffsetAt(engine::Time::realtimeSinceStartup(), engine::Time::smoothDeltaTime()));
}
