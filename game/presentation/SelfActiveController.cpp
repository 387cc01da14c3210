/*
 * Start schedules one call, which turns emission off on each listed particle system and skips
 * empty references.
 */
#include "game/presentation/SelfActiveController.h"

#include "engine/effects/ParticleSystem.h"

void SelfActiveController::Start() { Invoke(&SelfActiveController::deactiveParticle, kEmissionSeconds); }

void SelfActiveController::deactiveParticle() {
    for (auto& p : particles)
        if (engine::ParticleSystem* system = p.get()) system->setEmissionEnabled(false);
}
