#include "content/audio/SoundPlacement.h"

#include <string>

#include "content/audio/SoundBank.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/match/ReadyToGO.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/TruckSounds.h"

namespace content {

namespace {

// A source that plays its clip each time its object is switched on (a pooled shot or blast
// coming out of the pool, a caption being shown).
engine::AudioSource* onEnable(engine::GameObject& object, const char* clip, float volume, bool positional,
                              bool loop = false) {
    auto* source = object.AddComponent<engine::AudioSource>();
    source->setClip(SoundBank::Clip(clip));
    source->setVolume(volume);
    source->setLoop(loop);
    source->playOnAwake = true;
    if (positional) {
        source->setSpatialBlend(1);
        source->minDistance = 14;
        source->maxDistance = 300;
    }
    return source;
}

}  // namespace

void SoundPlacement::Truck(engine::GameObject& root, vehicle::CarController& car) {
    for (int i = 0; i < 4; ++i) car.engineSoundClips[static_cast<size_t>(i)] = SoundBank::Clip(SoundBank::kEngineLayers[i]);
    auto* sounds = root.AddComponent<vehicle::TruckSounds>();
    sounds->gearShiftClip = SoundBank::Clip(SoundBank::kGearShift);
    sounds->tyreSquealClip = SoundBank::Clip(SoundBank::kTyreSqueal);
}

void SoundPlacement::Shot(engine::GameObject& root, bool bullet) {
    if (bullet) {
        onEnable(root, SoundBank::kMachineGun, 1.0f, true);
        return;
    }
    // two sources on the shot itself (pooled shots are many: no extra object for the sound)
    onEnable(root, SoundBank::kMissileLaunch, 1.0f, true);
    onEnable(root, SoundBank::kMissileFlight, 0.5f, true, true);
}

void SoundPlacement::Blast(engine::GameObject& root, bool big) {
    onEnable(root, big ? SoundBank::kExplosion : SoundBank::kHit, big ? 1.0f : 0.8f, true);
}

void SoundPlacement::CountdownCaptions(ReadyToGO& ready) {
    const size_t count = ready.TextArray.size();
    for (size_t i = 0; i < count; ++i)
        if (engine::GameObject* caption = ready.TextArray[i].get())
            onEnable(*caption, i + 1 == count ? SoundBank::kCountdownGo : SoundBank::kCountdownBeep, 0.8f, false);
}


}  // namespace content
