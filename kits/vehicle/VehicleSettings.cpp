/*
 * Keeps the settings in one object, built on the first Instance() call, and notifies listeners
 * only when a value really changes.
 */
#include "kits/vehicle/VehicleSettings.h"

namespace vehicle {

VehicleSettings& VehicleSettings::Instance() {
    static VehicleSettings settings;
    return settings;
}

bool VehicleSettings::setMobileController(int mode) {
    if (mode < 0 || mode > 2) return false;
    auto next = static_cast<MobileController>(mode);
    if (next == mobileController_) return true;
    // Stored before the event is raised, so a listener that reads the setting back sees the new
    // value.
    mobileController_ = next;
    mobileControllerChanged.Invoke(next);
    return true;
}

bool VehicleSettings::setBehaviorType(int type) {
    if (type < 0 || type > 5) return false;
    auto next = static_cast<BehaviorType>(type);
    if (next == behaviorType_) return true;
    behaviorType_ = next;
    behaviorTypeChanged.Invoke(next);
    return true;
}

void VehicleSettings::ResetToDefaults() {
    mobileController_ = MobileController::TouchScreen;
    behaviorType_ = BehaviorType::Racing;
    // Listeners are dropped without being told of the reset.
    mobileControllerChanged.Clear();
    behaviorTypeChanged.Clear();
}

}  // namespace vehicle
