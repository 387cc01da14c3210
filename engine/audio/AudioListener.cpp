/*
 * Keeps the master volume and pause in one static state instead of in each component, and derives
 * audio time from game time by leaving out the paused spans.
 */
#include "engine/audio/AudioListener.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

struct ListenerState {
    float volume = 1;
    bool paused = false;
    double pausedSince = 0;
    double pausedTotal = 0;
};

ListenerState& state() {
    static ListenerState s;
    return s;
}

}  // namespace

float AudioListener::volume() { return state().volume; }

void AudioListener::setVolume(float v) {
    AudioSystem::Install();
    state().volume = std::isnan(v) ? 0 : Mathf::Clamp01(v);
}

bool AudioListener::pause() { return state().paused; }

void AudioListener::setPause(bool paused) {
    AudioSystem::Install();
    ListenerState& s = state();
    // Pausing twice must not move pausedSince, or held time would count as played.
    if (s.paused == paused) return;
    double now = Time::timeAsDouble();
    if (paused)
        s.pausedSince = now;
    else
        s.pausedTotal += now - s.pausedSince;
    s.paused = paused;
}

// Paused at 10 and resumed at 14, the clock reads 10 while held, then 14 - 4 = 10 on resuming, so
// sources see no jump.
double AudioListener::clock() {
    const ListenerState& s = state();
    return (s.paused ? s.pausedSince : Time::timeAsDouble()) - s.pausedTotal;
}

AudioListener* AudioListener::current() { return FindObjectOfType<AudioListener>(); }

void AudioListener::ResetForTests() { state() = ListenerState{}; }

}  // namespace engine
