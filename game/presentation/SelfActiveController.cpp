#include "game/presentation/SelfActiveController.h"

#include "game/presentation/ParticleSystem.h"

void SelfActiveController::Start() { Invoke(&SelfActiveController::deactiveParticle, kEmissionSeconds); }

void SelfActiveController::deactiveParticle() {
    for (auto& p : particles)
        if (ParticleSystem* system = p.get()) system->setEmissionEnabled(false);
}
