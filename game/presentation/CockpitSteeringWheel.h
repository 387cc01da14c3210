#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kits/vehicle/DriverCharacter.h"

// The steering wheel in a cab: its object turns about its own axis (local y) with the driver
// figure's steering pose, `maxTurn` degrees at full lock, while the driver's animation runs.
class CockpitSteeringWheel : public engine::Component {
public:
    engine::Ref<vehicle::DriverCharacter> driver;  // empty: the one on the truck above
    float maxTurn = 135;

    void Start() override;
    void Update() override;
};
