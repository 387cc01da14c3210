#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The wreck effect of a destroyed truck, taken from the object pool ("ExplosionController"):
// its pieces fly apart with the fire and smoke, and are cleared away a few seconds later.
// Each explosion uses up one controller; once its pieces are gone the spent controller is
// destroyed as well, so a long match does not collect them.
class ExplosionController : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> partsToExplode;  // wreck pieces, each with a rigid body
    engine::Ref<engine::GameObject> particle;                     // fire and smoke

    static constexpr float kPiecesLifetime = 4;     // seconds the pieces fly before they go
    static constexpr float kParticleLinger = 0.1f;  // seconds between hiding and destroying the effect
    static constexpr float kPieceInterval = 0.5f;   // piece i is destroyed i x this after hiding
    static constexpr float kForcePerKilogram = 15;
    static constexpr float kBlastRadius = 200;
    static constexpr float kUpwardsModifier = 100;

    // Throws the wreck apart around the controller's position.
    void ExplodeButNotParent();
    // Hides the effect and the pieces and destroys them one after another, then the controller.
    void DeactiveteObjects();
};
