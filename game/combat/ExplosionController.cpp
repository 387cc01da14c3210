#include "game/combat/ExplosionController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

void ExplosionController::ExplodeButNotParent() {
    if (engine::GameObject* effect = particle.get()) {
        effect->transform().SetParent(nullptr);
        effect->SetActive(true);
    }
    for (auto& piece : partsToExplode)
        if (piece) piece->transform().SetParent(nullptr);
    // The pieces were switched on and set loose a moment ago: bring the physics world up to
    // date first, or the blast would meet bodies that are about to be rebuilt.
    engine::Physics::SyncTransforms();
    const engine::Vector3 centre = transform().position();
    for (auto& piece : partsToExplode)
        if (auto* body = piece ? piece->GetComponent<engine::Rigidbody>() : nullptr)
            body->AddExplosionForce(body->mass() * kForcePerKilogram, centre, kBlastRadius, kUpwardsModifier,
                                    engine::ForceMode::Impulse);
    Invoke(&ExplosionController::DeactiveteObjects, kPiecesLifetime);
}

void ExplosionController::DeactiveteObjects() {
    float lastGone = 0;
    if (engine::GameObject* effect = particle.get()) {
        effect->SetActive(false);
        engine::Destroy(effect, kParticleLinger);
        lastGone = kParticleLinger;
    }
    for (size_t i = 0; i < partsToExplode.size(); ++i) {
        engine::GameObject* piece = partsToExplode[i].get();
        if (!piece) continue;
        piece->SetActive(false);
        float delay = static_cast<float>(i) * kPieceInterval;
        engine::Destroy(piece, delay);
        lastGone = std::max(lastGone, delay);
    }
    // The pieces and the effect were detached, so they do not go with the controller; it is
    // spent (never returned to the pool) and goes once the last of them has gone.
    engine::Destroy(&gameObject(), lastGone);
}
