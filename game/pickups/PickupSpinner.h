#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

// Turns a pickup's look about the vertical and bobs it up and down, so a pickup stands out
// from the scenery.
class PickupSpinner : public engine::Component {
public:
    float degreesPerSecond = 120;
    float bobHeight = 0.25f;  // metres up and down
    float bobPeriod = 1.6f;   // seconds per bob

    void Start() override;
    void Update() override;

private:
    engine::Vector3 rest_;
    float yaw_ = 0;
};
