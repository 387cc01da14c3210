/*
 * Plays a clunk on gear changes and runs the tyre squeal loop from wheel slip. Start looks up the
 * truck's controller and creates the sources, the squeal one only if its clip is already set.
 * Update compares gears, then turns the largest slip among grounded wheels into volume and pitch.
 */
#include "kits/vehicle/TruckSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/CarWheel.h"

namespace vehicle {

engine::AudioSource* TruckSounds::addSource(const char* name) {
    engine::GameObject* o = gameObject().scene().CreateGameObject(name, &transform());
    auto* source = o->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->setSpatialBlend(1);
    source->minDistance = minDistance;
    source->maxDistance = maxDistance;
    return source;
}

void TruckSounds::Start() {
    car_ = gameObject().GetComponent<CarController>();
    if (car_) lastGear_ = car_->gear();
    gearbox_ = addSource("Gearbox");
    if (tyreSquealClip) {
        engine::AudioSource* squeal = addSource("Tyre squeal");
        squeal->setClip(tyreSquealClip);
        squeal->setLoop(true);
        squeal->setVolume(0);
        squeal_ = squeal;
    }
}

float TruckSounds::SquealVolume(float slip) const {
    // The floor keeps the division finite when both thresholds are equal. With the defaults, slip
    // 0.525 lies halfway, so x is 0.5 and the volume 0.5; the curve flattens towards both ends.
    const float span = std::max(squealFullSlip - squealFromSlip, 1e-3f);
    const float x = std::clamp((slip - squealFromSlip) / span, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

float TruckSounds::WheelSlip() const {
    float slip = 0;
    if (!car_) return slip;
    for (const CarWheel* wheel : car_->wheels()) {
        WheelHit hit;
        if (!wheel->GetGroundHit(hit)) continue;
        slip = std::max({slip, std::fabs(hit.sidewaysSlip), std::fabs(hit.forwardSlip)});
    }
    return slip;
}

void TruckSounds::Update() {
    if (!car_) return;
    const bool quiet = car_->engineSoundsMuted() || !car_->isActiveAndEnabled();
    const int gear = car_->gear();
    if (gear != lastGear_ && !quiet && gearShiftClip)
        if (engine::AudioSource* box = gearbox_.get()) box->PlayOneShot(gearShiftClip, 0.8f);
    // Stored even while quiet, so a shift made while muted is not heard late when the sound
    // returns.
    lastGear_ = gear;

    engine::AudioSource* squeal = squeal_.get();
    if (!squeal) return;
    const float slip = quiet ? 0.0f : WheelSlip();
    const float volume = SquealVolume(slip);
    squeal->setVolume(volume);
    squeal->setPitch(0.9f + 0.25f * std::min(slip, 1.5f));
    if (volume > 0 && !squeal->isPlaying()) squeal->Play();
    if (volume == 0 && squeal->isPlaying()) squeal->Stop();
}

}  // namespace vehicle
