#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace vehicle {

class CarController;

// The sounds of a truck beside its engine: a clunk at every gear change and tyres that squeal
// as the wheels slip (sliding sideways, spinning or locked), louder the more they slip. Heard
// from the truck's place, like the engine.
class TruckSounds : public engine::Component {
public:
    std::shared_ptr<engine::AudioClip> gearShiftClip;
    std::shared_ptr<engine::AudioClip> tyreSquealClip;  // a loop
    float squealFromSlip = 0.25f;  // below this slip the tyres are quiet
    float squealFullSlip = 0.8f;   // from this slip on they squeal at full volume
    float minDistance = 10, maxDistance = 200;

    void Start() override;
    void Update() override;

    // How loud the tyres squeal for a slip (0..1).
    float SquealVolume(float slip) const;
    // The largest slip of the wheels on the ground now.
    float WheelSlip() const;
    engine::AudioSource* squealSource() const { return squeal_.get(); }
    engine::AudioSource* gearSource() const { return gearbox_.get(); }

private:
    engine::AudioSource* addSource(const char* name);

    CarController* car_ = nullptr;
    engine::Ref<engine::AudioSource> squeal_, gearbox_;
    int lastGear_ = 0;
};

}  // namespace vehicle
