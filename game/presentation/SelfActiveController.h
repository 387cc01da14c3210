#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

// Lets a long-running emitter (smoke over a wreck) stop emitting 15 seconds after it starts;
// particles already in the air live out.
class SelfActiveController : public engine::Component {
public:
    static constexpr float kEmissionSeconds = 15;

    std::vector<engine::Ref<engine::ParticleSystem>> particles;

    void Start() override;
    void deactiveParticle();
};
