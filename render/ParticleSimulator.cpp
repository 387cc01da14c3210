/*
 * Moves particles on the processor and turns them into a flat list of billboards for drawing. Each
 * Step finds the active systems, advances the emitter kept under each one's instance id, drops the
 * emitters that were not reached, and then rebuilds the billboards from what is left. Particles
 * hold world positions, so they do not follow their emitter after birth.
 */
#include "render/ParticleSimulator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/ParticleRenderer.h"

namespace render {

using engine::ParticleRenderer;
using engine::Vector3;

namespace {

const ParticleRenderer& defaultLook() {
    // Built on first use and kept for the life of the program; it belongs to no object and only
    // its values are read.
    static const ParticleRenderer* look = [] {
        auto* l = new ParticleRenderer();
        l->startColor = {0.55f, 0.55f, 0.55f, 0.8f};
        l->endColor = {0.4f, 0.4f, 0.4f, 0};
        return l;
    }();
    return *look;
}

}  // namespace

float ParticleSimulator::nextRandom(Emitter& e) {
    // xorshift: cheap, and each emitter keeps its own sequence
    e.random ^= e.random << 13;
    e.random ^= e.random >> 17;
    e.random ^= e.random << 5;
    // The low 24 bits over 2^24 give a value from 0 up to but not including 1, which a float holds
    // exactly.
    return static_cast<float>(e.random & 0xffffff) / static_cast<float>(0x1000000);
}

void ParticleSimulator::Step(float dt) {
    ++frame_;
    for (engine::ParticleSystem* system : engine::FindObjectsOfType<engine::ParticleSystem>()) {
        if (!system->isActiveAndEnabled()) continue;
        auto [it, fresh] = emitters_.try_emplace(system->instanceId());
        Emitter& e = it->second;
        if (fresh) {
            e.system = system;
            // The lowest bit is forced on because xorshift can never leave a state of zero.
            e.random = static_cast<std::uint32_t>(system->instanceId() * 2654435761u) | 1u;
        }
        e.frame = frame_;
        stepEmitter(e, *system, dt);
    }
    // Systems not seen this frame are off or gone, and so are their particles.
    std::erase_if(emitters_, [this](const auto& entry) { return entry.second.frame != frame_; });

    billboards_.clear();
    for (auto& [id, e] : emitters_) {
        engine::ParticleSystem* system = e.system.get();
        if (!system) continue;
        const ParticleRenderer* own = system->gameObject().GetComponent<ParticleRenderer>();
        const ParticleRenderer& look = own && own->enabled() ? *own : defaultLook();
        for (const Particle& p : e.particles) {
            float f = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            billboards_.push_back({p.position, look.startSize + (look.endSize - look.startSize) * f,
                                   engine::Color::Lerp(look.startColor, look.endColor, f), look.additive});
        }
    }
}

void ParticleSimulator::stepEmitter(Emitter& e, engine::ParticleSystem& system, float dt) {
    const ParticleRenderer* own = system.gameObject().GetComponent<ParticleRenderer>();
    const ParticleRenderer& look = own && own->enabled() ? *own : defaultLook();

    // Living particles move before new ones are added, so a newborn is not advanced twice in its
    // first frame.
    for (Particle& p : e.particles) {
        p.age += dt;
        p.velocity.y -= look.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(e.particles, [](const Particle& p) { return p.age >= p.lifetime; });

    const bool playing = system.isPlaying();
    const float t = system.time();
    int spawn = 0;
    // Time running backwards means a loop or restart: going from 1.9 to 0.1 fires the burst again,
    // while the small margin ignores rounding.
    if (playing && (!e.wasPlaying || t + 1e-4f < e.lastTime)) spawn += std::max(look.burst, 0);  // (re)started
    if (system.isEmitting()) {
        // Fractions carry over between frames: at rate 100 and dt 0.016 the first frame owes 1.6
        // and spawns 1, the next owes 2.2 and spawns 2.
        e.owed += std::max(look.rate, 0.0f) * dt;
        int whole = static_cast<int>(e.owed);
        e.owed -= static_cast<float>(whole);
        spawn += whole;
    } else {
        e.owed = 0;
    }
    e.wasPlaying = playing;
    e.lastTime = t;

    // May be negative if the limit was lowered; then nothing spawns. Births beyond the limit are
    // lost, not postponed.
    const int room = std::max(look.maxParticles, 0) - static_cast<int>(e.particles.size());
    spawn = std::min(spawn, room);
    if (spawn <= 0) return;
    const engine::Transform& at = system.transform();
    const Vector3 origin = at.position();
    const Vector3 aim = at.TransformDirection(look.direction).normalized();
    // Kept above zero because Step divides age by lifetime.
    const float lifetime = std::max(system.startLifetime, 0.01f);
    for (int i = 0; i < spawn; ++i) {
        Vector3 scatter{nextRandom(e) * 2 - 1, nextRandom(e) * 2 - 1, nextRandom(e) * 2 - 1};
        // Spread 0 keeps the aim, 1 gives a wholly random direction. Halfway, opposite vectors can
        // cancel out, hence the fallback to the aim below.
        Vector3 dir = Vector3::Lerp(aim, scatter.normalized(), std::clamp(look.spread, 0.0f, 1.0f)).normalized();
        if (dir.sqrMagnitude() < 1e-6f) dir = aim;
        float speed = look.speed * (0.7f + 0.6f * nextRandom(e));
        Particle p;
        p.velocity = dir * speed;
        // Spread the births of one frame along the frame so a fast emitter draws a line, not clumps.
        float early = dt * static_cast<float>(i) / static_cast<float>(spawn);
        p.position = origin + p.velocity * early;
        p.age = early;
        p.lifetime = lifetime * (0.8f + 0.4f * nextRandom(e));
        e.particles.push_back(p);
    }
}

}  // namespace render
