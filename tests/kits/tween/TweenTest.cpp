/*
 * Runs tweens on objects of a test scene frame by frame and checks where position, scale and
 * rotation stand on the way and at the end. Time passes only when a test steps the fixture, so
 * every expected value follows from the frames stepped so far. Most tests start helper tweens
 * through Tween's static functions, which leave the object when they finish or are stopped. One
 * uses a component placed on the object, which stays and replays. End values are mostly compared
 * without tolerance, because a tween must land on its target and not merely near it.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/testing/EngineFixture.h"
#include "kits/tween/Tween.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Time;
using engine::Vector3;
using tween::Ease;
using tween::Tween;
using tween::TweenOptions;

namespace {

class TweenTest : public ::testing::Test {
protected:
    engine::EngineFixture fx;
    GameObject* box = fx.Create("box");

    // Frames of a size that does not divide the duration evenly, as a real game's would be.
    void StepSeconds(double seconds, double frame = 0.3) {
        // The tiny allowance keeps rounding in the summed frame times from adding a frame. When
        // the frame does not divide the span, the last one overshoots: 2.0 s in frames of 0.3
        // takes seven, or 2.1 s.
        double end = Time::timeAsDouble() + seconds - 1e-9;
        while (Time::timeAsDouble() < end) fx.StepFrame(frame);
    }
};

// Compares each axis without tolerance, so a failure also shows which one is off.
void ExpectExactly(const Vector3& actual, const Vector3& expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

}  // namespace

TEST_F(TweenTest, MoveReachesItsEndExactlyAtTheDurationAndCompletesOnce) {
    box->transform().setPosition({1, 2, 3});
    int completions = 0;
    auto move = Tween::MoveTo(*box, {10.3f, -4.7f, 0.1f}, 1.0f,
                              {.ease = Ease::InOutExpo, .onComplete = [&] { ++completions; }});

    fx.Step(59);  // 59/60 of a second
    // The curve is almost flat this close to its end, so the gap is small, but an exact comparison
    // still sees it.
    EXPECT_NE(box->transform().position().x, 10.3f);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(move->isPlaying());

    fx.Step();  // one second of game time
    ExpectExactly(box->transform().position(), {10.3f, -4.7f, 0.1f});
    EXPECT_EQ(completions, 1);

    // Two more seconds would show a second completion or a late write to the position.
    fx.Step(120);
    EXPECT_EQ(completions, 1);
    ExpectExactly(box->transform().position(), {10.3f, -4.7f, 0.1f});
    EXPECT_FALSE(move) << "a finished helper tween removes itself";
    EXPECT_EQ(Tween::Count(*box), 0);
}

TEST_F(TweenTest, ScaleAndRotateLandExactlyOnTheirEndValues) {
    box->transform().setLocalScale({2, 2, 2});
    // This curve overshoots its target before settling, so landing exactly on the end value is not
    // a matter of course.
    Tween::ScaleTo(*box, {0.25f, 3.5f, 1}, 0.9f, {.ease = Ease::OutBack});
    box->transform().setLocalEulerAngles({0, 30, 0});
    Tween::RotateTo(*box, {0, 0, 90}, 0.9f, {.ease = Ease::InOutSine, .space = tween::Space::Local});

    // Two frames of 0.3 s leave both tweens at two thirds; the third frame ends them.
    StepSeconds(0.6);
    EXPECT_NE(box->transform().localScale().y, 3.5f);
    StepSeconds(0.3);

    ExpectExactly(box->transform().localScale(), {0.25f, 3.5f, 1});
    // The expected rotation goes through the engine's own conversion from the same angles, so all
    // four components can be compared exactly.
    GameObject* reference = fx.Create("reference");
    reference->transform().setLocalEulerAngles({0, 0, 90});
    Quaternion expected = reference->transform().localRotation();
    Quaternion actual = box->transform().localRotation();
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
    EXPECT_EQ(actual.w, expected.w);
}

TEST_F(TweenTest, HalfWayOnTheCurve) {
    Tween::MoveTo(*box, {10, 0, 0}, 2.0f, {.ease = Ease::Linear});
    StepSeconds(1.0, 0.25);
    EXPECT_NEAR(box->transform().position().x, 5.0f, 1e-4f);
}

TEST_F(TweenTest, StoppingByObjectLeavesItWhereItIsWithoutCompletion) {
    int completions = 0;
    Tween::MoveTo(*box, {10, 0, 0}, 1.0f, {.onComplete = [&] { ++completions; }});
    Tween::ScaleTo(*box, {3, 3, 3}, 1.0f, {.onComplete = [&] { ++completions; }});
    StepSeconds(0.5, 0.25);
    Vector3 there = box->transform().position();
    Vector3 size = box->transform().localScale();
    // Makes sure the tween was well under way; an object that never moved would also stay where it
    // is.
    ASSERT_GT(there.x, 4.0f);

    EXPECT_EQ(Tween::Stop(*box), 2);
    // Longer than either tween had left, so one that was still running would have moved the object
    // or completed.
    StepSeconds(2.0);
    ExpectExactly(box->transform().position(), there);
    ExpectExactly(box->transform().localScale(), size);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::Count(*box), 0);
    EXPECT_EQ(box->GetComponent<tween::Tweener>(), nullptr);
}

TEST_F(TweenTest, StopReachesChildrenOnlyWhenAsked) {
    GameObject* child = fx.Create("child", &box->transform());
    Tween::MoveBy(*child, {0, 5, 0}, 1.0f, {.space = tween::Space::Local});
    // The child's tween is not counted and goes on, as the next check shows.
    EXPECT_EQ(Tween::Stop(*box), 0);
    EXPECT_EQ(Tween::Count(*child), 1);
    EXPECT_EQ(Tween::Stop(*box, true), 1);
    EXPECT_EQ(Tween::Count(*child), 0);
}

TEST_F(TweenTest, DeactivatingTheObjectEndsItsHelperTweens) {
    int completions = 0;
    Tween::MoveTo(*box, {10, 0, 0}, 1.0f, {.onComplete = [&] { ++completions; }});
    StepSeconds(0.5, 0.25);
    float x = box->transform().position().x;

    box->SetActive(false);
    // Lets a whole frame pass with the object inactive before it comes back.
    fx.Step();
    box->SetActive(true);
    StepSeconds(2.0);
    EXPECT_EQ(box->transform().position().x, x) << "a pooled object comes back without a stale tween";
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsTakenWhenItEnds) {
    Tween::MoveTo(*box, {10, 0, 0}, 1.0f, {.delay = 0.5f});
    StepSeconds(0.4, 0.1);
    EXPECT_EQ(box->transform().position().x, 0.0f);
    box->transform().setPosition({4, 0, 0});  // moved during the delay: the tween starts here
    StepSeconds(0.2, 0.1);                     // 0.1 s into the move
    // The start is 4 with 6 to go, and a tenth of the time has passed: 4 + 0.6 = 4.6. This holds
    // only while the default ease is linear.
    EXPECT_NEAR(box->transform().position().x, 4.6f, 1e-3f);
    StepSeconds(0.9, 0.1);
    EXPECT_EQ(box->transform().position().x, 10.0f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsFrozen) {
    GameObject* panel = fx.Create("panel");
    Time::setTimeScale(0);
    Tween::MoveTo(*box, {10, 0, 0}, 1.0f);
    Tween::MoveTo(*panel, {10, 0, 0}, 1.0f, {.ignoreTimeScale = true});
    // One second of frames, the full duration: the panel arrives while the box, which runs on
    // scaled time, has not begun to move.
    fx.Step(60);
    EXPECT_EQ(box->transform().position().x, 0.0f);
    EXPECT_EQ(panel->transform().position().x, 10.0f);
}

TEST_F(TweenTest, PingPongGoesOutAndBackThenCompletes) {
    int completions = 0;
    Tween::MoveTo(*box, {8, 0, 0}, 1.0f,
                  {.loopType = tween::LoopType::PingPong, .loopCount = 2, .onComplete = [&] { ++completions; }});
    // A loop count of 2 means one leg out and one back, each lasting the full duration, so the
    // whole takes 2 s and completes only at the start position.
    StepSeconds(1.0, 0.25);
    EXPECT_EQ(box->transform().position().x, 8.0f);
    StepSeconds(0.5, 0.25);
    EXPECT_NEAR(box->transform().position().x, 4.0f, 1e-4f);
    StepSeconds(0.5, 0.25);
    EXPECT_EQ(box->transform().position().x, 0.0f);
    EXPECT_EQ(completions, 1);
    StepSeconds(1.0, 0.25);
    EXPECT_EQ(box->transform().position().x, 0.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, EndlessLoopRestartsFromTheStartAndNeverCompletes) {
    int completions = 0;
    Tween::MoveTo(*box, {8, 0, 0}, 1.0f, {.loopType = tween::LoopType::Loop, .onComplete = [&] { ++completions; }});
    // Ten full passes and half of another, which puts the box half-way to 8.
    StepSeconds(10.5, 0.25);
    EXPECT_NEAR(box->transform().position().x, 4.0f, 1e-3f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tween::Count(*box), 1);
}

TEST_F(TweenTest, ANewMoveReplacesTheRunningOne) {
    int firstCompleted = 0;
    Tween::MoveTo(*box, {10, 0, 0}, 1.0f, {.onComplete = [&] { ++firstCompleted; }});
    // The box is at x = 5 here. The second move takes x from 5 back to 0 and y from 0 to 10, so
    // half-way through it stands at 2.5 and 5.
    StepSeconds(0.5, 0.25);
    Tween::MoveTo(*box, {0, 10, 0}, 1.0f);
    StepSeconds(0.5, 0.25);
    EXPECT_NEAR(box->transform().position().x, 2.5f, 1e-4f) << "the second move starts where the first stopped";
    EXPECT_NEAR(box->transform().position().y, 5.0f, 1e-4f);
    StepSeconds(1.0, 0.25);
    // Being replaced counts as being stopped, so the first callback stays silent.
    EXPECT_EQ(firstCompleted, 0);
    ExpectExactly(box->transform().position(), {0, 10, 0});
}

TEST_F(TweenTest, ScaleFromShowsTheStartAtOnceAndReturnsToTheOwnScale) {
    box->transform().setLocalScale({2, 3, 4});
    Tween::ScaleFrom(*box, {0, 0, 4}, 1.0f, {.ease = Ease::InOutExpo});
    // No frame has been stepped yet, so the call itself must set the start scale, after noting the
    // object's own scale as the end.
    ExpectExactly(box->transform().localScale(), {0, 0, 4});
    StepSeconds(1.0, 0.25);
    ExpectExactly(box->transform().localScale(), {2, 3, 4});
}

TEST_F(TweenTest, RotateToTakesTheShorterWayRound) {
    box->transform().setLocalEulerAngles({0, 350, 0});
    Tween::RotateTo(*box, {0, 10, 0}, 1.0f, {.space = tween::Space::Local});
    StepSeconds(0.5, 0.25);
    // Half-way through a 20-degree turn across north, not a 340-degree one the long way.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, box->transform().localEulerAngles().y), 0.0f, 1e-2f);
    StepSeconds(0.5, 0.25);
    EXPECT_NEAR(box->transform().localEulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(TweenTest, ACompletionCallbackMayDestroyTheObject) {
    Tween::MoveTo(*box, {1, 0, 0}, 0.5f, {.onComplete = [&] { engine::Destroy(box); }});
    // Steps two frames beyond the end, so the tween's own work after the callback and the frames
    // that follow must cope with the object being gone.
    StepSeconds(1.0, 0.25);
    // Looks the object up by name, because box must not be used once it has been destroyed.
    EXPECT_EQ(fx.scene().Find("box"), nullptr);
}

TEST_F(TweenTest, PlacedTweenReplaysFromItsStartOnEveryEnableAndRaisesItsEvent) {
    // The object is inactive while the component is set up, so the tween starts with the values
    // below and not with its defaults.
    box->SetActive(false);
    auto* slide = box->AddComponent<tween::TweenPosition>();
    slide->from = {-100, 0, 0};
    slide->to = {0, 0, 0};
    slide->duration = 0.5f;
    int finished = 0;
    slide->onFinished.Subscribe([&] { ++finished; });

    box->SetActive(true);
    EXPECT_EQ(box->transform().localPosition().x, -100.0f) << "the start shows at once";
    StepSeconds(0.5, 0.25);
    EXPECT_EQ(box->transform().localPosition().x, 0.0f);
    EXPECT_EQ(finished, 1);
    EXPECT_NE(box->GetComponent<tween::TweenPosition>(), nullptr) << "a placed tween stays on its object";

    slide->setEnabled(false);
    // Checked without a frame in between: enabling alone puts the object back at its start.
    slide->setEnabled(true);
    EXPECT_EQ(box->transform().localPosition().x, -100.0f);
    StepSeconds(0.5, 0.25);
    EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, RotateByCountsWholeTurns) {
    // Two whole turns end in the rotation they began with, so a tween that only blended between
    // the two rotations would stand still.
    Tween::RotateBy(*box, {0, 720, 0}, 2.0f);
    StepSeconds(0.25, 0.25);  // an eighth of two turns: 90 degrees
    EXPECT_NEAR(box->transform().eulerAngles().y, 90.0f, 1e-3f);
    StepSeconds(0.5, 0.25);   // three eighths: 270 degrees, not back towards 0
    EXPECT_NEAR(box->transform().eulerAngles().y, 270.0f, 1e-3f);
    StepSeconds(1.25, 0.25);
    EXPECT_TRUE(box->transform().rotation() == Quaternion::identity());
    EXPECT_EQ(Tween::Count(*box), 0);
}
