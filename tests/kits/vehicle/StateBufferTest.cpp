#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "kits/vehicle/StateBuffer.h"

using engine::Quaternion;
using engine::Vector3;
using vehicle::StateBuffer;
using vehicle::SyncedState;

namespace {
// A truck driving round a 40 m circle at 20 m/s, as its owner would send it.
SyncedState OnCircle(double t) {
    const float r = 40, v = 20, w = v / r;
    float a = static_cast<float>(t) * w;
    SyncedState s;
    s.position = {r * std::sin(a), 0, r * std::cos(a)};
    s.velocity = {v * std::cos(a), 0, -v * std::sin(a)};
    s.angularVelocity = {0, w, 0};
    s.rotation = Quaternion::LookRotation(s.velocity);
    s.serverTime = t;
    return s;
}

struct Delivery {
    double arrival;
    SyncedState state;
};
}  // namespace

TEST(StateBuffer, FollowsThePathAt20HzWith100msJitter) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> jitter(0.0, 0.1);
    std::vector<Delivery> inFlight;
    for (double t = 0; t < 12; t += 0.05) inFlight.push_back({t + 0.03 + jitter(rng), OnCircle(t)});
    std::sort(inFlight.begin(), inFlight.end(), [](auto& a, auto& b) { return a.arrival < b.arrival; });

    StateBuffer buffer;
    size_t next = 0;
    double worstPath = 0, worstLag = 0;
    int reordered = 0;
    double lastStamp = -1;
    for (double now = 0; now < 12; now += 1.0 / 60) {
        for (; next < inFlight.size() && inFlight[next].arrival <= now; ++next) {
            reordered += inFlight[next].state.serverTime < lastStamp;
            lastStamp = std::max(lastStamp, inFlight[next].state.serverTime);
            buffer.Push(inFlight[next].state, inFlight[next].arrival);
        }
        SyncedState shown;
        if (!buffer.SampleNow(now, shown) || now < 2) continue;  // the delay settles first
        // Off the circle (the path) and behind the owner (the lag).
        float fromPath = std::fabs(shown.position.magnitude() - 40.0f);
        worstPath = std::max(worstPath, double(fromPath));
        worstLag = std::max(worstLag, buffer.delay());
        EXPECT_LT(Vector3::Distance(shown.position, OnCircle(now - buffer.delay()).position), 0.5f);
    }
    EXPECT_GT(reordered, 10);  // the jitter did shuffle the states
    EXPECT_LT(worstPath, 0.05);
    EXPECT_LT(worstLag, 0.3);
}

TEST(StateBuffer, DropsDuplicatesAndStaleStatesAndHoldsAfterTheStreamStops) {
    StateBuffer buffer;
    SyncedState s;
    EXPECT_FALSE(buffer.Sample(0, s));
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(buffer.Push(OnCircle(i * 0.05), i * 0.05 + 0.05));
    EXPECT_FALSE(buffer.Push(OnCircle(0.2), 0.6));  // a duplicate
    ASSERT_TRUE(buffer.SampleNow(1.0, s));          // plays past most of what arrived
    EXPECT_FALSE(buffer.Push(OnCircle(0.0), 1.0));  // long played: dropped

    // The last state was at 0.45 s: extrapolation goes on for a while, then the truck holds.
    SyncedState late, later;
    buffer.Sample(0.45 + buffer.maxExtrapolation, late);
    buffer.Sample(5, later);
    EXPECT_EQ(late.position, later.position);
    EXPECT_GT(Vector3::Distance(late.position, OnCircle(0.45).position), 5);
}

TEST(StateBuffer, InterpolationBendsWithTheVelocities) {
    // Two states a quarter circle apart: the midpoint lies on the arc, not on the chord.
    StateBuffer buffer;
    SyncedState a = OnCircle(0), b = OnCircle(0.5);
    buffer.Push(a, 0);
    buffer.Push(b, 0.5);
    SyncedState mid;
    buffer.Sample(0.25, mid);
    EXPECT_NEAR(mid.position.magnitude(), 40, 0.05);
    EXPECT_LT(Quaternion::Angle(mid.rotation, OnCircle(0.25).rotation), 1.0f);
}
