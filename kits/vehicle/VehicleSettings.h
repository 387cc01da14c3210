#pragma once
#include "engine/core/Event.h"
#include "kits/vehicle/HandlingPreset.h"

namespace vehicle {

// How the on-screen controls steer.
enum class MobileController : int { TouchScreen = 0, Gyro = 1, SteeringWheel = 2 };

// The kit's settings: one shared instance for the whole process, like a settings asset.
// The on-screen controls follow `mobileController`; every truck drives with `behaviorType`.
class VehicleSettings {
public:
    static VehicleSettings& Instance();

    MobileController mobileController() const { return mobileController_; }
    // Takes 0 touch buttons, 1 tilt, 2 steering wheel; any other value is refused (false).
    bool setMobileController(int mode);

    BehaviorType behaviorType() const { return behaviorType_; }
    // Takes the preset numbers 0..5; any other value is refused (false).
    bool setBehaviorType(int type);

    // The handling a truck drives with under the current behaviour; `custom` is the truck's
    // own values, used by the Custom behaviour.
    HandlingSettings Handling(const HandlingSettings& custom) const {
        return HandlingSettings::Preset(behaviorType_, custom);
    }

    // Raised after a change with the new value.
    engine::Event<MobileController> mobileControllerChanged;
    engine::Event<BehaviorType> behaviorTypeChanged;

    // Back to process start: touch buttons, Racing handling, no listeners.
    void ResetToDefaults();

private:
    VehicleSettings() = default;
    MobileController mobileController_ = MobileController::TouchScreen;
    BehaviorType behaviorType_ = BehaviorType::Racing;
};

}  // namespace vehicle
