/*
 * Checks the engine's rotations, smoothing, rounding and noise on plain values, with no scene or
 * fixture. Results that pass through floating-point trigonometry or many small steps are compared
 * within a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

using namespace engine;

TEST(Math, EulerAndLookRotationAgreeOnYaw) {
    Vector3 f = Quaternion::Euler(0, 90, 0) * Vector3::forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
    Quaternion look = Quaternion::LookRotation(Vector3::right());
    EXPECT_NEAR(Quaternion::Angle(look, Quaternion::Euler(0, 90, 0)), 0, 0.01);
    Vector3 e = Quaternion::Euler(10, 200, 30).eulerAngles();
    // Several angle triples can describe one rotation, so the rotations are compared rather than
    // the three numbers.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(e), Quaternion::Euler(10, 200, 30)), 0, 0.05);
}

TEST(Math, RotateTowardsIsLimitedByTheStep) {
    Quaternion from = Quaternion::identity(), to = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(from, Quaternion::RotateTowards(from, to, 30)), 30, 0.05);
    // A step of 120 is more than the 90 degrees left, so the result stops at the target.
    EXPECT_NEAR(Quaternion::Angle(to, Quaternion::RotateTowards(from, to, 120)), 0, 0.05);
}

TEST(Math, SmoothDampConvergesWithoutOvershoot) {
    float v = 0, x = 0;
    float vel = 0;
    // 600 steps of 1/60 s are ten seconds, over thirty smoothing times, ample to settle.
    for (int i = 0; i < 600; ++i) {
        x = Mathf::SmoothDamp(x, 10, vel, 0.3f, 1.0f / 60);
        ASSERT_LE(x, 10.0f);
        v = x;
    }
    EXPECT_NEAR(v, 10, 1e-3);
    // From 350 to 10 the short way is +20 degrees. The value is not wrapped, so it ends near 370,
    // hence the check above 359.
    float a = 350, avel = 0;
    for (int i = 0; i < 600; ++i) a = Mathf::SmoothDampAngle(a, 10, avel, 0.2f, 1.0f / 60);
    EXPECT_NEAR(Mathf::DeltaAngle(a, 10), 0, 1e-2);  // went the short way, through 360
    EXPECT_GT(a, 359.0f);
}

TEST(Math, RoundingHalvesToEvenAndNoiseStaysInRange) {
    // Ties go to the even neighbour: 2.5 down to 2, 3.5 up to 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-0.5f), 0);
    float lo = 1, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        float n = Mathf::PerlinNoise(i * 0.137f, i * 0.071f);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_GT(hi - lo, 0.3f);  // it actually varies
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.7f, 1.2f), Mathf::PerlinNoise(3.7f, 1.2f));
}
