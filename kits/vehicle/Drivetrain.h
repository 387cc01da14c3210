#pragma once
#include <vector>

namespace vehicle {

// A truck's diesel engine and automatic gearbox. The gearing is stretched so that top gear
// at the rev limit is the truck's maximum speed; near that speed the drive fades out, so the
// truck settles just under its maximum instead of overshooting it.
class Drivetrain {
public:
    struct Output {
        float wheelTorque = 0;  // N m for all driven wheels together (negative in reverse)
        float rpm = 0;
        int gear = 1;           // 1.. forwards, -1 reverse
    };

    float idleRpm = 800;
    float maxRpm = 3200;
    float peakTorque = 1150;     // N m at the flywheel
    float efficiency = 0.85f;
    std::vector<float> gearRatios{2.8f, 2.0f, 1.5f, 1.18f, 0.97f, 0.8f};
    float reverseRatio = 2.8f;
    float shiftUpRpmShare = 0.88f;    // of maxRpm
    float shiftDownRpmShare = 0.45f;  // of maxRpm
    float shiftTime = 0.25f;          // s without drive while a gear changes

    // The engine's torque share at an engine speed: flat and strong in the middle, softer at
    // idle and towards the limit.
    float TorqueShare(float rpm) const;
    // Overall ratio (gearbox times final drive) for a gear, given the truck's maximum speed.
    float TotalRatio(int gear, float maxSpeedKmh, float wheelRadius) const;

    // One step. `wheelSpeed` is the mean angular speed of the driven wheels (rad/s),
    // `speedKmh` the truck's forward speed, `boost` the extra engine share from nitro (0 none).
    // The gearbox shifts by road speed, so spinning wheels do not make it hunt.
    Output Step(float dt, float throttle, bool reverse, float wheelSpeed, float speedKmh, float maxSpeedKmh,
                float wheelRadius, float boost);

    int gear() const { return gear_; }
    float rpm() const { return rpm_; }
    void Reset();

private:
    int gear_ = 1;
    float rpm_ = 800;
    float shiftTimer_ = 0;
    float inGear_ = 0;  // s since the last change
};

}  // namespace vehicle
