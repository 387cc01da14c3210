#include <gtest/gtest.h>

#include "kits/vehicle/StuckDetector.h"

using vehicle::StuckDetector;
using Action = StuckDetector::Action;

namespace {
// Steps for `seconds` and returns the last action and whether a reset was ever asked for.
Action Drive(StuckDetector& d, float seconds, bool wants, float speed, bool overturned, bool* reset = nullptr) {
    Action a = Action::Drive;
    for (float t = 0; t < seconds - 1e-4f; t += 0.02f) {
        a = d.Step(0.02f, wants, speed, overturned);
        if (reset && a == Action::Reset) *reset = true;
    }
    return a;
}
}  // namespace

TEST(StuckDetector, BacksOutWhenTheThrottleGetsNowhere) {
    StuckDetector d;
    EXPECT_EQ(Drive(d, 1.0f, true, 0.5f, false), Action::Drive);
    EXPECT_EQ(Drive(d, 0.3f, true, 0.5f, false), Action::Reverse);
    EXPECT_EQ(Drive(d, 1.0f, false, 5, false), Action::Reverse);  // keeps reversing for its time
    EXPECT_EQ(Drive(d, 1.0f, false, 5, false), Action::Drive);
    EXPECT_EQ(d.attempts(), 1);
}

TEST(StuckDetector, MovingOrCoastingIsNotStuck) {
    StuckDetector d;
    EXPECT_EQ(Drive(d, 5, true, 40, false), Action::Drive);
    EXPECT_EQ(Drive(d, 5, false, 0, false), Action::Drive);  // waiting at the start line
    EXPECT_EQ(d.attempts(), 0);
}

TEST(StuckDetector, RepeatedFailuresOrLyingOnTheRoofAskForAReset) {
    // backing out gets the truck rolling but it runs into the wall again, and again
    StuckDetector rocking;
    bool rockingReset = false;
    int tries = 0;
    for (; tries < 5 && !rockingReset; ++tries) {
        Drive(rocking, 1.3f, true, 0, false, &rockingReset);
        Drive(rocking, 1.6f, false, -6, false, &rockingReset);
    }
    EXPECT_TRUE(rockingReset);
    EXPECT_EQ(tries, 3) << "two tries backing out, then the reset";
    EXPECT_EQ(rocking.attempts(), 0) << "a reset starts afresh";

    // Wedged on a barrier: backing out does not move it at all, so the reset comes right after
    // the one try, well within five seconds of standing still.
    StuckDetector wedged;
    bool wedgedReset = false;
    Drive(wedged, 2.7f, true, 0, false, &wedgedReset);
    EXPECT_FALSE(wedgedReset);
    EXPECT_EQ(wedged.action(), Action::Reverse);
    Drive(wedged, 0.2f, true, 0, false, &wedgedReset);
    EXPECT_TRUE(wedgedReset) << "1.2 s still and 1.6 s of backing out that went nowhere";

    StuckDetector flipped;
    bool flippedReset = false;
    Drive(flipped, 1.9f, false, 0, true, &flippedReset);
    EXPECT_FALSE(flippedReset);
    Drive(flipped, 0.2f, false, 0, true, &flippedReset);
    EXPECT_TRUE(flippedReset);
}

// A truck that keeps moving but gets nowhere along its line is put back; one that gets on,
// however slowly, is not.
TEST(StuckDetector, MovingWithoutHeadwayAsksForAReset) {
    struct Case {
        const char* what;
        float metresPerStep[2];  // alternating steps
        bool reset;
    };
    const Case cases[] = {
        {"rocking against a wall", {0.3f, -0.3f}, true},
        {"pushing along a barrier", {0.01f, 0.01f}, true},
        {"racing", {0.6f, 0.6f}, false},
        {"crawling on, 16 m in 10 s", {0.032f, 0.032f}, false},
    };
    for (const Case& c : cases) {
        StuckDetector d;
        int resets = 0;
        for (int i = 0; i < 50 * 25; ++i) resets += d.NoHeadway(0.02f, c.metresPerStep[i % 2]);
        EXPECT_EQ(resets > 0, c.reset) << c.what;
        if (c.reset) {
            EXPECT_EQ(resets, 2) << c.what << ": once every ten seconds";
        }
    }
}
