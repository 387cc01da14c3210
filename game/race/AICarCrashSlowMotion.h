#pragma once
#include "engine/core/Component.h"

namespace engine {
struct Collision;
}

// On a level's rival car: a hard crash into the player's truck plays in slow motion. When the
// car hits something tagged "PlayerCollider" or "Player" while it moves faster than
// `minimumSpeed`, the game runs at half speed for a second of game time, then returns to the
// match's time scale.
class AICarCrashSlowMotion : public engine::Component {
public:
    float minimumSpeed = 10;     // units per second, of the car's own rigid body
    float slowTimeScale = 0.5f;
    float slowSeconds = 1;       // game time

    void OnCollisionEnter(const engine::Collision& collision) override;
    void EndSlowMotion();
};
