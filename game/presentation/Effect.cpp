/*
 * Plays the particle systems on the object and its children, and uses the longest particle
 * duration or clip length as the delay before the optional destruction.
 */
#include "game/presentation/Effect.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/effects/ParticleSystem.h"

void Effect::Awake() {
    float longest = 0;
    for (engine::ParticleSystem* particles : gameObject().GetComponentsInChildren<engine::ParticleSystem>()) {
        particles->Play();
        longest = std::max(longest, particles->duration);
    }
    // Sounds are only measured, not started; a source without a clip adds nothing.
    for (engine::AudioSource* sound : gameObject().GetComponentsInChildren<engine::AudioSource>())
        if (sound->clip()) longest = std::max(longest, sound->clip()->length());
    lifetime_ = longest;

    if (m_AutoDestroy) engine::Destroy(&gameObject(), lifetime_);
}
