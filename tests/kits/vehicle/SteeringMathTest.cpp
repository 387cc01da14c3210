/*
 * Checks the pure driving arithmetic with fixed numbers: steering towards a point, speed for a
 * bend, braking distance, pedal positions and a cone test. The functions are static and need no
 * scene, so every expectation depends on its arguments alone.
 */
#include <gtest/gtest.h>

#include "kits/vehicle/SteeringMath.h"

using engine::Vector3;
using vehicle::SteeringMath;

TEST(SteeringMath, SteersTowardsTheTargetAndFullLockWhenItIsBehind) {
    Vector3 at{0, 0, 0}, north{0, 0, 1};
    EXPECT_NEAR(SteeringMath::PursuitSteer(at, north, {0, 0, 20}, 4, 35), 0, 1e-5);
    float right = SteeringMath::PursuitSteer(at, north, {5, 0, 20}, 4, 35);
    float left = SteeringMath::PursuitSteer(at, north, {-5, 0, 20}, 4, 35);
    EXPECT_GT(right, 0.1f);
    EXPECT_NEAR(left, -right, 1e-5);
    // Sharper for a nearer target at the same bearing.
    EXPECT_GT(SteeringMath::PursuitSteer(at, north, {2.5f, 0, 10}, 4, 35), right);
    // A target behind gives exactly full lock, signed by the side it lies on: positive is right.
    EXPECT_EQ(SteeringMath::PursuitSteer(at, north, {3, 0, -10}, 4, 35), 1);
    EXPECT_EQ(SteeringMath::PursuitSteer(at, north, {-3, 0, -10}, 4, 35), -1);
    // Height differences (a hill) change nothing.
    EXPECT_NEAR(SteeringMath::PursuitSteer(at, north, {5, 8, 20}, 4, 35), right, 1e-5);
}

TEST(SteeringMath, BendsSetTheSpeedAndBrakingComesInTime) {
    // With no bend the cap of 140 comes back unchanged.
    EXPECT_EQ(SteeringMath::CornerSpeedKmh(0, 40, 6, 140), 140);
    float gentle = SteeringMath::CornerSpeedKmh(30, 60, 6, 140);
    float hairpin = SteeringMath::CornerSpeedKmh(150, 30, 6, 140);
    EXPECT_LT(gentle, 140);
    EXPECT_LT(hairpin, gentle);
    EXPECT_GE(hairpin, 20);
    // v * v / (2 * a) = 400 / 10 = 40 m.
    EXPECT_NEAR(SteeringMath::BrakingDistance(72, 0, 5), 40, 1e-3);  // 20 m/s at 5 m/s^2
    // Already below the target speed, so the distance is zero rather than negative.
    EXPECT_EQ(SteeringMath::BrakingDistance(40, 60, 5), 0);
}

TEST(SteeringMath, PedalsHoldTheSpeed) {
    auto slow = SteeringMath::HoldSpeed(40, 80);
    EXPECT_EQ(slow.throttle, 1);
    EXPECT_EQ(slow.brake, 0);
    auto fast = SteeringMath::HoldSpeed(90, 50);
    EXPECT_EQ(fast.throttle, 0);
    EXPECT_GT(fast.brake, 0.5f);
    // Only 1 km/h short, the throttle is partial, not the full pedal given at 40 short.
    auto near = SteeringMath::HoldSpeed(79, 80);
    EXPECT_GT(near.throttle, 0);
    EXPECT_LT(near.throttle, 0.3f);
}

TEST(SteeringMath, AheadMeansWithinTheCone) {
    // The angle is measured from the heading to one side: atan(10 / 20) is about 27 degrees,
    // inside 45, while atan(30 / 10) is about 72, outside.
    EXPECT_TRUE(SteeringMath::IsAhead({0, 0, 0}, {0, 0, 1}, {10, 0, 20}, 45));
    EXPECT_FALSE(SteeringMath::IsAhead({0, 0, 0}, {0, 0, 1}, {30, 0, 10}, 45));
    EXPECT_FALSE(SteeringMath::IsAhead({0, 0, 0}, {0, 0, 1}, {0, 0, -10}, 90));
}
