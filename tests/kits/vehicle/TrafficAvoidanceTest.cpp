#include <gtest/gtest.h>

#include "kits/vehicle/TrafficAvoidance.h"

using engine::Vector3;
using vehicle::TrafficAvoidance;

namespace {
const Vector3 kNorth{0, 0, 1};
}

// Where the other truck is decides whether the driver is held up, and which way it goes round.
TEST(TrafficAvoidanceTest, ATruckInTheLaneAheadIsGoneRoundOnTheFreeSide) {
    struct Case {
        const char* what;
        Vector3 other;
        bool blocked;
        float shiftSign;  // +1 to the right, -1 to the left, 0 none
    } cases[] = {
        {"dead ahead", {0, 0, 15}, true, +1},
        {"ahead, a little to the right", {1.5f, 0, 15}, true, -1},
        {"ahead, a little to the left", {-1.5f, 0, 15}, true, +1},
        {"ahead in the next lane", {5, 0, 15}, false, 0},
        {"behind", {0, 0, -10}, false, 0},
        {"far ahead", {0, 0, 60}, false, 0},
    };
    for (const Case& c : cases) {
        TrafficAvoidance traffic;
        auto d = traffic.Step(0.02f, {0, 0, 0}, kNorth, 60, {{c.other, {}}}, true);
        EXPECT_EQ(d.blocked, c.blocked) << c.what;
        EXPECT_FLOAT_EQ(d.aimShift.x > 0 ? 1.0f : d.aimShift.x < 0 ? -1.0f : 0.0f, c.shiftSign) << c.what;
        if (c.blocked) {
            EXPECT_LT(d.speedCapKmh, 60) << c.what << ": slows for a standing truck";
        }
    }
}

TEST(TrafficAvoidanceTest, PushingATruckForASecondBacksOff) {
    TrafficAvoidance traffic;
    const std::vector<TrafficAvoidance::Truck> pressed = {{{0, 0, 5}, {0, 0, 3}}};  // nose to its tail, both rolling
    int steps = 0;
    while (!traffic.Step(0.02f, {0, 0, 0}, kNorth, 12, pressed, false).backOff && steps < 200) ++steps;
    EXPECT_NEAR(steps * 0.02f, traffic.contactSecondsBeforeBackOff, 0.05f);
    // standing behind a standing truck pushes nothing: no back-off from that alone
    TrafficAvoidance waiting;
    bool backedOff = false;
    for (int i = 0; i < 40; ++i) backedOff |= waiting.Step(0.02f, {0, 0, 0}, kNorth, 0, {{{0, 0, 5}, {}}}, false).backOff;
    EXPECT_FALSE(backedOff);
}
