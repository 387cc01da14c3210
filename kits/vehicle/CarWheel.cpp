/*
 * Keeps the contact, rpm and steering last passed to Report; GetGroundHit leaves its output
 * untouched while the wheel is airborne.
 */
#include "kits/vehicle/CarWheel.h"

namespace vehicle {

bool CarWheel::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void CarWheel::Report(bool grounded, const WheelHit& hit, float rpm, float steerDegrees) {
    grounded_ = grounded;
    hit_ = hit;
    rpm_ = rpm;
    steerAngle_ = steerDegrees;
}

}  // namespace vehicle
