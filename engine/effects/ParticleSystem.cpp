/*
 * Answers from a few game-time stamps whether an emitter is running and whether its particles can
 * still be in the air, without simulating any. Play, Stop and setEmissionEnabled record the times;
 * the queries compare them with now().
 */
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <limits>

#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();
}

void ParticleSystem::Play() {
    played_ = true;
    stopped_ = false;
    playStart_ = now();
}

void ParticleSystem::Stop() {
    if (!played_ || stopped_) return;
    stopped_ = true;
    stoppedAt_ = now();
}

void ParticleSystem::setEmissionEnabled(bool on) {
    // Only the change from on to off is stamped, so switching off twice does not prolong the
    // particles' life.
    if (emission_ && !on) emissionOffAt_ = now();
    emission_ = on;
}

bool ParticleSystem::isPlaying() const { return played_ && !stopped_ && (loop || now() - playStart_ < duration); }

bool ParticleSystem::isEmitting() const { return isPlaying() && emission_; }

bool ParticleSystem::isAlive() const {
    if (!played_) return false;
    const double end = emissionEnd();
    return end == kNever || now() < end + std::max(0.0f, startLifetime);
}

float ParticleSystem::time() const { return played_ ? static_cast<float>(now() - playStart_) : 0.0f; }

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // An inactive emitter shows nothing: nothing of it lives on.
    played_ = false;
    stopped_ = false;
}

double ParticleSystem::now() const { return Time::timeAsDouble(); }

// The earliest known limit wins: played at 10 with duration 5 ends at 15, but a Stop at 12 makes
// it 12. A looping, emitting, unstopped system yields kNever.
double ParticleSystem::emissionEnd() const {
    double end = kNever;
    if (!loop) end = std::min(end, playStart_ + std::max(0.0f, duration));
    if (stopped_) end = std::min(end, stoppedAt_);
    if (!emission_) end = std::min(end, std::max(emissionOffAt_, playStart_));
    return end;
}

}  // namespace engine
