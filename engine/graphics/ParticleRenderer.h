#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// How the particles of the ParticleSystem on the same object look and move: soft round
// billboards that always face the camera. While the system emits, `rate` particles a second
// leave the object's position along its local `direction` (spread by `spread`, 0 a straight
// jet, 1 every direction) at `speed`; each lives the system's startLifetime, fades from its
// start to its end colour and size, and falls with `gravity` (negative rises, like smoke).
// `burst` particles leave at once when the system starts playing (explosions).
class ParticleRenderer : public Component {
public:
    Color startColor{1, 0.8f, 0.4f, 1};
    Color endColor{0.3f, 0.3f, 0.3f, 0};
    float startSize = 0.5f;  // metres across
    float endSize = 1.5f;
    float rate = 20;         // particles per second while emitting
    int burst = 0;
    float speed = 3;         // metres per second
    Vector3 direction{0, 1, 0};
    float spread = 0.3f;
    float gravity = 0;       // metres per second squared, downwards
    bool additive = false;   // light adds up (fire, sparks) instead of covering (smoke)
    int maxParticles = 200;

    // Every enabled renderer on an active object, in the order they were enabled.
    static std::vector<ParticleRenderer*> ActiveRenderers();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
