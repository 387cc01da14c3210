#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kits/vehicle/CarWheel.h"
#include "kits/vehicle/SkidmarksManager.h"

// Tyre marks of a truck shown in the menus (the garage's display trucks): every physics step
// each wheel carrying it adds a full-strength mark where it touches the ground to the vehicle
// kit's skid-mark manager, chained to the one before, so the truck draws its track wherever
// it turns. A wheel in the air ends its strip.
class MenuVehicleSkidMarks : public engine::Component {
public:
    engine::Ref<vehicle::SkidmarksManager> skidmarks;
    float startSlipValue = 0.25f;
    std::int32_t lastSkidmark = -1;
    float totalSlip = 0;
    float wheelSlipAmountForward = 0;
    float wheelSlipAmountSideways = 0;

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Ref<vehicle::CarWheel> wheelCollider_;
};
