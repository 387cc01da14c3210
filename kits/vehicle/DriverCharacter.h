#pragma once
#include "engine/core/Component.h"

namespace vehicle {

class CarController;

// The driver figure in the cab. Its animation (hands on the wheel, leaning into bends) runs
// only while `enabledAnimator` is on; the hood view switches it on, the outside views off.
class DriverCharacter : public engine::Component {
public:
    bool enabledAnimator = false;

    void Awake() override;
    void Update() override;

    // The pose the animation shows: steering -1..1 and lean from the truck's sideways
    // acceleration. They stand still while the animator is off.
    float steerPose() const { return steerPose_; }
    float leanPose() const { return leanPose_; }

private:
    CarController* car_ = nullptr;
    float steerPose_ = 0, leanPose_ = 0;
};

}  // namespace vehicle
