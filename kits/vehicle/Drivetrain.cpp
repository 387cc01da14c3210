#include "kits/vehicle/Drivetrain.h"

#include <algorithm>
#include <cmath>

namespace vehicle {

namespace {
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * 3.14159265f);
}

float Drivetrain::TorqueShare(float rpm) const {
    float x = std::clamp((rpm - idleRpm) / std::max(maxRpm - idleRpm, 1.0f), 0.0f, 1.0f);
    // 0.6 at idle rising to 1.0 by a third of the band, held, then falling to 0.75 at the limit.
    if (x < 0.33f) return 0.6f + 0.4f * (x / 0.33f);
    if (x < 0.75f) return 1.0f;
    return 1.0f - 0.25f * ((x - 0.75f) / 0.25f);
}

float Drivetrain::TotalRatio(int gear, float maxSpeedKmh, float wheelRadius) const {
    float topWheelSpeed = std::max(maxSpeedKmh, 10.0f) / 3.6f / std::max(wheelRadius, 0.05f);  // rad/s
    float finalDrive = (maxRpm / kRadPerSecToRpm) / (topWheelSpeed * gearRatios.back());
    float ratio = gear < 0 ? reverseRatio : gearRatios[static_cast<size_t>(std::clamp(gear, 1, int(gearRatios.size())) - 1)];
    return ratio * finalDrive;
}

Drivetrain::Output Drivetrain::Step(float dt, float throttle, bool reverse, float wheelSpeed, float speedKmh,
                                    float maxSpeedKmh, float wheelRadius, float boost) {
    int top = static_cast<int>(gearRatios.size());
    if (reverse) {
        gear_ = -1;
    } else if (gear_ < 1) {
        gear_ = 1;
    }
    float ratio = TotalRatio(gear_, maxSpeedKmh, wheelRadius);
    float engineSpeed = std::fabs(wheelSpeed) * ratio * kRadPerSecToRpm;

    // The gearbox: up when revving high, down when lugging, never while a change runs, and
    // not straight back down after going up.
    shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
    inGear_ += dt;
    float roadRpm = std::fabs(speedKmh) / 3.6f / std::max(wheelRadius, 0.05f) * ratio * kRadPerSecToRpm;
    if (gear_ > 0 && shiftTimer_ <= 0) {
        if (roadRpm > maxRpm * shiftUpRpmShare && gear_ < top && throttle > 0.05f) {
            ++gear_;
            shiftTimer_ = shiftTime;
            inGear_ = 0;
        } else if (roadRpm < maxRpm * shiftDownRpmShare && gear_ > 1 && (inGear_ > 1.0f || roadRpm < maxRpm * 0.3f)) {
            --gear_;
            shiftTimer_ = shiftTime * 0.5f;
            inGear_ = 0;
        }
        ratio = TotalRatio(gear_, maxSpeedKmh, wheelRadius);
        engineSpeed = std::fabs(wheelSpeed) * ratio * kRadPerSecToRpm;
    }

    // The clutch slips below idle, so the engine never stalls; free revs follow the throttle.
    float target = std::max(engineSpeed, idleRpm + throttle * (maxRpm - idleRpm) * 0.35f);
    rpm_ += (std::min(target, maxRpm * 1.02f) - rpm_) * std::min(1.0f, dt * 12.0f);

    Output out;
    out.rpm = rpm_;
    out.gear = gear_;
    if (shiftTimer_ > 0 && gear_ > 0) return out;

    float torque = peakTorque * TorqueShare(std::max(engineSpeed, idleRpm)) * throttle * (1.0f + std::max(boost, 0.0f));
    // Rev limiter and the fade towards the maximum speed.
    if (engineSpeed >= maxRpm) torque = 0;
    if (!reverse) {
        float fadeStart = maxSpeedKmh * 0.94f;
        if (speedKmh > fadeStart)
            torque *= std::clamp((maxSpeedKmh - speedKmh) / std::max(maxSpeedKmh - fadeStart, 0.1f), 0.0f, 1.0f);
    } else {
        float reverseLimit = std::min(30.0f, maxSpeedKmh * 0.3f);
        if (-speedKmh > reverseLimit) torque = 0;
    }
    out.wheelTorque = torque * ratio * efficiency * (reverse ? -1.0f : 1.0f);
    return out;
}

void Drivetrain::Reset() {
    gear_ = 1;
    rpm_ = idleRpm;
    shiftTimer_ = 0;
    inGear_ = 0;
}

}  // namespace vehicle
