#include <gtest/gtest.h>

#include <cmath>

#include "kits/vehicle/TireModel.h"

using vehicle::TireModel;

namespace {
TireModel::Load Truck(float groundSpeed, float drive = 0, float brake = 0, float grip = 1) {
    TireModel::Load load;
    load.groundSpeed = groundSpeed;
    load.normalForce = 7500;  // a quarter of a 3 t truck
    load.driveTorque = drive;
    load.brakeTorque = brake;
    load.grip = grip;
    load.radius = 0.55f;
    load.inertia = 20;
    return load;
}
}  // namespace

TEST(TireModel, ARollingWheelNeitherSlipsNorPushes) {
    TireModel::Wheel w;
    w.angularVelocity = 20 / 0.55f;
    TireModel::Step(w, Truck(20), 0.02f);
    EXPECT_LT(std::fabs(w.slipRatio), 0.01f);
    EXPECT_LT(std::fabs(w.force), 100);
}

TEST(TireModel, ModestTorqueGripsHugeTorqueSpins) {
    TireModel::Wheel gripping;
    gripping.angularVelocity = 10 / 0.55f;
    for (int i = 0; i < 50; ++i) TireModel::Step(gripping, Truck(10, 1500), 0.02f);
    EXPECT_GT(gripping.force, 0);
    EXPECT_LT(gripping.slipRatio, 0.1f);
    EXPECT_NEAR(gripping.force, 1500 / 0.55f, 150);  // in balance: the tyre passes the torque on

    TireModel::Wheel spinning;
    for (int i = 0; i < 50; ++i) TireModel::Step(spinning, Truck(2, 20000, 0, 0.6f), 0.02f);
    EXPECT_GT(spinning.slipRatio, 0.5f);
    EXPECT_LE(spinning.force, 0.6f * 7500 * 1.01f);  // never more than the grip allows
}

TEST(TireModel, HardBrakingLocksTheWheel) {
    TireModel::Wheel w;
    w.angularVelocity = 25 / 0.55f;
    for (int i = 0; i < 25; ++i) TireModel::Step(w, Truck(25, 0, 30000), 0.02f);
    EXPECT_NEAR(w.angularVelocity, 0, 1e-3);
    EXPECT_LT(w.slipRatio, -0.9f);
    EXPECT_LT(w.force, -0.6f * 7500);
}

TEST(TireModel, StaysCalmAtRestAndInTheAir) {
    TireModel::Wheel rest;
    for (int i = 0; i < 200; ++i) TireModel::Step(rest, Truck(0), 0.02f);
    EXPECT_EQ(rest.angularVelocity, 0);
    EXPECT_EQ(rest.force, 0);

    // Alternating full drive and full brake at crawling speed must not make the spin diverge.
    TireModel::Wheel w;
    for (int i = 0; i < 500; ++i) {
        TireModel::Step(w, Truck(0.3f, i % 2 ? 8000 : 0, i % 2 ? 0 : 20000), 0.02f);
        ASSERT_TRUE(std::isfinite(w.angularVelocity));
        ASSERT_LT(std::fabs(w.angularVelocity), 200);
    }

    TireModel::Load air = Truck(10, 500);
    air.normalForce = 0;
    TireModel::Wheel free;
    TireModel::Step(free, air, 0.02f);
    EXPECT_EQ(free.force, 0);
    EXPECT_GT(free.angularVelocity, 0);
}

// The step reads the curve from a table: it must be the formula, slope included, on and
// between the samples and past the table's reach.
TEST(TireModel, TheTabulatedCurveIsTheFormula) {
    for (float s = -6.0f; s <= 6.0f; s += 0.00731f) {
        TireModel::CurvePoint c = TireModel::Curve(s);
        ASSERT_NEAR(c.value, TireModel::ForceCurve(s), 2e-5f) << "slip " << s;
        const float ds = 1e-3f;
        float numeric = (TireModel::ForceCurve(s + ds) - TireModel::ForceCurve(s - ds)) / (2 * ds);
        ASSERT_NEAR(TireModel::ForceCurveSlope(s), numeric, 0.02f + 0.002f * std::fabs(numeric)) << "slip " << s;
        ASSERT_NEAR(c.slope, TireModel::ForceCurveSlope(s), 2e-3f) << "slip " << s;
    }
    EXPECT_EQ(TireModel::Curve(TireModel::kTableReach).value, TireModel::ForceCurve(TireModel::kTableReach));
}
