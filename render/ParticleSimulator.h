#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace render {

// The particles of every playing ParticleSystem, moved on game time: they leave the emitter
// where it is at that moment, so a moving truck leaves a trail of smoke behind it. How they
// look comes from a ParticleRenderer on the system's object (or a plain grey puff). Particles
// die with their system when it is switched off or destroyed, as players expect of effects.
class ParticleSimulator {
public:
    struct Billboard {
        engine::Vector3 position;
        float size = 1;
        engine::Color color;
        bool additive = false;
    };

    // Moves, spawns and retires particles for `dt` game seconds.
    void Step(float dt);
    const std::vector<Billboard>& billboards() const { return billboards_; }
    size_t emitterCount() const { return emitters_.size(); }

private:
    struct Particle {
        engine::Vector3 position, velocity;
        float age = 0, lifetime = 1;
    };
    struct Emitter {
        engine::Ref<engine::ParticleSystem> system;
        std::vector<Particle> particles;
        float owed = 0;
        float lastTime = 0;
        bool wasPlaying = false;
        std::uint32_t random = 1;
        unsigned frame = 0;
    };
    void stepEmitter(Emitter& e, engine::ParticleSystem& system, float dt);
    float nextRandom(Emitter& e);

    std::unordered_map<std::uint64_t, Emitter> emitters_;
    std::vector<Billboard> billboards_;
    unsigned frame_ = 0;
};

}  // namespace render
