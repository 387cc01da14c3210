/*
 * Feeds Drivetrain made-up wheel and road speeds, with no physics behind them, and checks the
 * gear, torque and revs it answers with. Gear and revs carry over from one Step to the next, so
 * tests either start from a fresh object or run many steps to let it settle.
 */
#include <gtest/gtest.h>

#include "kits/vehicle/Drivetrain.h"

using vehicle::Drivetrain;

namespace {
constexpr float kRadius = 0.55f;
// Turns km/h into the wheel's rad/s without slip: 99 km/h is 27.5 m/s, and over 0.55 m that makes
// 50 rad/s.
float WheelSpeedAt(float kmh) { return kmh / 3.6f / kRadius; }
}  // namespace

TEST(Drivetrain, TopGearAtTheLimitIsTheMaximumSpeed) {
    Drivetrain d;
    int top = static_cast<int>(d.gearRatios.size());
    for (float maxSpeed : {90.0f, 140.0f, 200.0f}) {
        // Gears count from 1, so the number of ratios is also the top gear. The factor 60 / 2π
        // turns rad/s into rpm.
        float rpmAtMax = WheelSpeedAt(maxSpeed) * d.TotalRatio(top, maxSpeed, kRadius) * 60 / (2 * 3.14159265f);
        EXPECT_NEAR(rpmAtMax, d.maxRpm, 1) << maxSpeed;
    }
}

TEST(Drivetrain, ShiftsUpThroughTheGearsAndFadesOutAtTheMaximum) {
    Drivetrain d;
    float maxSpeed = 140;
    int lastGear = 1;
    bool climbed = true;
    // Sweep the speed up slowly at full throttle: the gear only ever rises.
    for (float kmh = 1; kmh < 138; kmh += 0.2f) {
        // Each 0.02 s step adds 0.2 km/h, an acceleration of 10 km/h per second.
        auto out = d.Step(0.02f, 1, false, WheelSpeedAt(kmh), kmh, maxSpeed, kRadius, 0);
        climbed = climbed && out.gear >= lastGear;
        lastGear = out.gear;
    }
    EXPECT_TRUE(climbed);
    EXPECT_EQ(lastGear, static_cast<int>(d.gearRatios.size()));

    auto belowFade = d.Step(0.02f, 1, false, WheelSpeedAt(120), 120, maxSpeed, kRadius, 0);
    auto atMax = d.Step(0.02f, 1, false, WheelSpeedAt(140), 140, maxSpeed, kRadius, 0);
    EXPECT_GT(belowFade.wheelTorque, 0);
    EXPECT_EQ(atMax.wheelTorque, 0);
}

TEST(Drivetrain, NitroAddsTorqueAndReverseDrivesBackwardsSlowly) {
    Drivetrain plain, boosted;
    auto a = plain.Step(0.02f, 1, false, WheelSpeedAt(30), 30, 140, kRadius, 0);
    auto b = boosted.Step(0.02f, 1, false, WheelSpeedAt(30), 30, 140, kRadius, 1);
    // Both objects are fresh and get equal arguments except the last, so the doubled torque comes
    // from the nitro share of 1.
    EXPECT_NEAR(b.wheelTorque, a.wheelTorque * 2, 1);

    Drivetrain r;
    auto back = r.Step(0.02f, 1, true, -WheelSpeedAt(5), -5, 140, kRadius, 0);
    EXPECT_EQ(back.gear, -1);
    EXPECT_LT(back.wheelTorque, 0);
    // Reverse has a limit of its own: 40 km/h backwards already cuts the torque, though the
    // maximum speed is 140.
    auto tooFast = r.Step(0.02f, 1, true, -WheelSpeedAt(40), -40, 140, kRadius, 0);
    EXPECT_EQ(tooFast.wheelTorque, 0);
}

TEST(Drivetrain, IdlesWhenStandingAndRevsFollowTheWheels) {
    Drivetrain d;
    for (int i = 0; i < 100; ++i) d.Step(0.02f, 0, false, 0, 0, 140, kRadius, 0);
    EXPECT_NEAR(d.rpm(), d.idleRpm, 1);
    // The speed jumps from 0 to 60 km/h, and two seconds give the box time to find a gear that
    // keeps the revs in its working range.
    for (int i = 0; i < 100; ++i) d.Step(0.02f, 0.2f, false, WheelSpeedAt(60), 60, 140, kRadius, 0);
    EXPECT_GT(d.rpm(), d.maxRpm * d.shiftDownRpmShare * 0.9f);
    EXPECT_LE(d.rpm(), d.maxRpm * 1.02f);
}
