#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/CarWheel.h"

namespace engine {
class Rigidbody;
}
class TrackSkidmarks;

// Lays tyre marks behind a sliding wheel: every physics step it reads the slip of the kit
// wheel on its object and, while the wheel slides (forward slip above 0.5 or sideways slip
// above `startSlipValue`) on a truck moving faster than 1 m/s, adds a section to the scene's
// TrackSkidmarks chained to the one before; otherwise it ends the strip.
class SkidmarkWheel : public engine::Component {
public:
    engine::Ref<vehicle::CarController> carController;  // empty: the truck above the wheel
    engine::Ref<engine::Rigidbody> carRigid;
    float startSlipValue = 0.25f;
    engine::Ref<TrackSkidmarks> skidmarks;
    std::int32_t lastSkidmark = -1;
    engine::Ref<vehicle::CarWheel> wheelCollider;
    float wheelSlipAmountSideways = 0;
    float wheelSlipAmountForward = 0;

    void Start() override;
    void FixedUpdate() override;

private:
    bool sliding(float speed) const;
};
