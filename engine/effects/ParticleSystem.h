#pragma once
#include "engine/core/Component.h"

namespace engine {

// A particle emitter as the game sees it: whether it is emitting and whether particles are
// still in the air. It keeps state only (on game time); whoever draws the scene reads it.
// Disabling the object stops it; enabling it again replays it when `playOnAwake` is set.
class ParticleSystem : public Component {
public:
    float duration = 5;          // seconds of one emission cycle (the system's main duration)
    bool loop = false;           // emits again and again until stopped
    bool playOnAwake = true;
    float startLifetime = 1;     // seconds each particle lives after it is emitted

    void Play();
    // Stops emitting; particles already emitted live out their lifetime.
    void Stop();

    bool emissionEnabled() const { return emission_; }
    // Switches emission on or off without stopping the system (particles in the air live out).
    void setEmissionEnabled(bool on);

    // Played and not stopped, and not at the end of a single cycle.
    bool isPlaying() const;
    bool isEmitting() const;
    // Particles may still be in the air.
    bool isAlive() const;
    // Seconds since Play (0 when never played).
    float time() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    double now() const;
    // When emission ended (or will end), as far as is known now.
    double emissionEnd() const;

    bool played_ = false;
    bool stopped_ = false;
    bool emission_ = true;
    double playStart_ = 0;
    double stoppedAt_ = 0;
    double emissionOffAt_ = 0;
};

}  // namespace engine
