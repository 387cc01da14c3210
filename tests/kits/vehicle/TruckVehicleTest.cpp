/*
 * Drives a truck in a bare Bullet world and checks its behaviour from rest to sliding. Each test
 * adds a truck, sets driver inputs, steps the world and then reads the body's transform or the
 * wheel states. Inputs stay in force until the next setInputs, so one call covers all the steps
 * that follow it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BareTruckWorld.h"

using vehicle::DriverInputs;
using vehicle::TruckSetup;
using vehicle::testing::BareTruckWorld;

namespace {
DriverInputs Throttle(float t, float steer = 0) {
    DriverInputs in;
    in.throttle = t;
    in.steer = steer;
    return in;
}
// Yaw in radians from the body's local z axis: 0 faces +z and positive turns towards +x, which is
// right.
float Heading(const btRigidBody* body) {
    btVector3 f = body->getWorldTransform().getBasis().getColumn(2);
    return std::atan2(f.x(), f.z());
}
// Cosine of the tilt from vertical: 1 is upright, 0.9 is about 26 degrees of lean, and below 0 the
// truck is on its roof.
float Up(const btRigidBody* body) { return body->getWorldTransform().getBasis().getColumn(1).y(); }
}  // namespace

TEST(TruckVehicle, SettlesOnItsSpringsAndStaysPut) {
    BareTruckWorld w;
    auto* truck = w.AddTruck({0, 1.5f, 0});
    w.StepSeconds(3);
    EXPECT_EQ(truck->groundedWheels(), 4);
    btVector3 settled = truck->getRigidBody()->getWorldTransform().getOrigin();
    w.StepSeconds(1);
    EXPECT_LT(truck->getRigidBody()->getWorldTransform().getOrigin().distance(settled), 0.01f);
    EXPECT_GT(Up(truck->getRigidBody()), 0.999f);
    // The springs carry the 3 t truck: four wheels, about a quarter each.
    float load = 0;
    for (int i = 0; i < 4; ++i) load += truck->wheelState(i).suspensionForce;
    // The weight is 29430 N, so the summed spring forces may be off by about 1470 N.
    EXPECT_NEAR(load, 3000 * 9.81f, 3000 * 9.81f * 0.05f);
}

TEST(TruckVehicle, ReachesItsMaximumSpeedAndNoMore) {
    BareTruckWorld w;
    TruckSetup setup;
    setup.maxSpeedKmh = 80;
    auto* truck = w.AddTruck({0, 1.3f, 0}, 0, setup);
    truck->setInputs(Throttle(1));
    w.StepSeconds(12);
    float speed = truck->forwardSpeedKmh();
    // The accepted band is 74.4 to 80.8 km/h.
    EXPECT_GT(speed, 80 * 0.93f);
    EXPECT_LT(speed, 80 * 1.01f);
    EXPECT_GT(truck->drivetrain().gear(), 3);
    EXPECT_GT(Up(truck->getRigidBody()), 0.99f);
    // It went straight.
    EXPECT_LT(std::fabs(truck->getRigidBody()->getWorldTransform().getOrigin().x()), 1.0f);
}

TEST(TruckVehicle, TurnsWithoutRollingOver) {
    BareTruckWorld w;
    auto* truck = w.AddTruck({0, 1.3f, 0});
    truck->setInputs(Throttle(1));
    w.StepSeconds(4);
    ASSERT_GT(truck->forwardSpeedKmh(), 35);
    float before = Heading(truck->getRigidBody());
    truck->setInputs(Throttle(0.5f, 1));
    float lowest = 1;
    for (int i = 0; i < 150; ++i) {
        w.Step();
        // The minimum over every step catches a lean that the truck recovers from before the end.
        lowest = std::min(lowest, Up(truck->getRigidBody()));
    }
    // Headings jump at plus or minus pi, so the difference is wrapped: from 3.0 to -3.0 is -6.0
    // raw but 0.28 after the remainder.
    float turned = std::remainder(Heading(truck->getRigidBody()) - before, 2 * 3.14159265f);
    EXPECT_GT(turned, 1.2f);  // to the right, more than 70 degrees in 3 s
    EXPECT_GT(lowest, 0.9f);
}

TEST(TruckVehicle, BrakesToAStopAndHoldsThenReversesOnTheBrake) {
    BareTruckWorld w;
    auto* truck = w.AddTruck({0, 1.3f, 0});
    truck->setInputs(Throttle(1));
    w.StepSeconds(4);
    DriverInputs brake;
    brake.brake = 1;
    // With autoReverse off, a held brake must end in standstill; the second half turns it on with
    // the same pedal still down.
    brake.autoReverse = false;
    truck->setInputs(brake);
    w.StepSeconds(4);
    EXPECT_NEAR(truck->forwardSpeedKmh(), 0, 0.5);
    // The position is compared as well, because the speed tolerance of 0.5 km/h alone would let
    // the truck creep 0.14 m in a second.
    float z = truck->getRigidBody()->getWorldTransform().getOrigin().z();
    w.StepSeconds(1);
    EXPECT_NEAR(truck->getRigidBody()->getWorldTransform().getOrigin().z(), z, 0.05);

    brake.autoReverse = true;  // a player holding the brake pedal
    truck->setInputs(brake);
    w.StepSeconds(2);
    EXPECT_TRUE(truck->reversing());
    EXPECT_LT(truck->forwardSpeedKmh(), -5);
}

TEST(TruckVehicle, SlidingWheelsReportSlipAndRollingWheelsDoNot) {
    BareTruckWorld w;
    auto* truck = w.AddTruck({0, 1.3f, 0});
    truck->setInputs(Throttle(0.6f));
    w.StepSeconds(4);
    truck->setInputs(Throttle(0.15f));  // cruising
    // Gives the wheels time to settle after the throttle change before slip is read.
    w.StepSeconds(0.5f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_LT(std::fabs(truck->wheelState(i).forwardSlip), 0.5f) << i;
        EXPECT_LT(std::fabs(truck->wheelState(i).sidewaysSlip), 0.25f) << i;
        EXPECT_TRUE(truck->wheelState(i).grounded);
    }

    // Locked by the handbrake: the rear wheels slide forwards.
    DriverInputs handbrake;
    handbrake.handbrake = 1;
    truck->setInputs(handbrake);
    w.StepSeconds(0.3f);
    // Negative forward slip means the wheel turns slower than the ground passes under it.
    EXPECT_LT(truck->wheelState(2).forwardSlip, -0.5f);
    EXPECT_LT(truck->wheelState(3).forwardSlip, -0.5f);

    // Shoved sideways: every wheel slides across.
    BareTruckWorld w2;
    auto* pushed = w2.AddTruck({0, 1.3f, 0});
    // The truck must first drop onto its springs, since the wheels need ground contact to slide.
    w2.StepSeconds(1.5f);
    pushed->getRigidBody()->setLinearVelocity(btVector3(8, 0, 0));
    // Read right after the shove, before tyre friction uses up the sideways speed.
    w2.Step(2);
    for (int i = 0; i < 4; ++i) EXPECT_GT(pushed->wheelState(i).sidewaysSlip, 0.25f) << i;
}
