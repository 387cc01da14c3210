/*
 * Tests three ways of running code later: delayed and repeating method calls on components,
 * coroutines that suspend at co_await, and pending calls queued outside any component. The fixture
 * steps frames of 1/60 s, and the components note when or in what order their code ran. Delayed
 * calls and WaitForSeconds follow scaled game time, while real-second waits and pending calls
 * ignore the scale. The tests also fix what ends each kind: a cancel, deactivation, destruction or
 * an engine reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogSink.h"
#include "engine/core/PendingCalls.h"
#include "engine/core/Time.h"
#include "engine/testing/EngineFixture.h"

using namespace engine;

namespace {

// Notes the game time of each call, so tests can check both how often and when it fired.
class Timed : public Component {
public:
    std::vector<float> fired;
    std::vector<float> ticks;
    void Fire() { fired.push_back(Time::time()); }
    void Tick() { ticks.push_back(Time::time()); }
};

class Scheduling : public ::testing::Test, public EngineFixture {};

// Takes the parameter through WithParamInterface because Scheduling already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class DelayedCallsUnderTimeScale : public Scheduling, public ::testing::WithParamInterface<float> {};

TEST_P(DelayedCallsUnderTimeScale, FireAtTheRightGameTime) {
    float scale = GetParam();
    Time::setTimeScale(scale);
    auto* t = Create("a")->AddComponent<Timed>();
    t->Invoke(&Timed::Fire, 0.5f);
    // Real seconds needed for 0.5 s of game time at this scale, less one frame.
    double realNeeded = 0.5 / scale;
    // At scale 0.5 the call is due after 1 real second: this stops two frames early, and the three
    // frames that follow end one frame past it.
    StepRealSeconds(realNeeded - 2.0 / 60.0);
    EXPECT_TRUE(t->fired.empty());
    StepRealSeconds(3.0 / 60.0);
    ASSERT_EQ(t->fired.size(), 1u);
    EXPECT_GE(t->fired[0], 0.5f);
    // Two frames of game time at this scale, since scale / 30 = 2 * scale / 60; the allowed
    // lateness shrinks with the scale.
    EXPECT_LT(t->fired[0], 0.5f + scale / 30.0f);
}

INSTANTIATE_TEST_SUITE_P(Scales, DelayedCallsUnderTimeScale, ::testing::Values(1.0f, 0.5f, 0.001f));

TEST_F(Scheduling, RepeatingCallsKeepTheirInterval) {
    auto* t = Create("a")->AddComponent<Timed>();
    t->InvokeRepeating(&Timed::Tick, 1.0f, 1.0f);
    // The first call comes after the 1 s delay and the rest 1 s apart, so 5.05 s holds the calls
    // at 1, 2, 3, 4 and 5.
    StepGameSeconds(5.05);
    ASSERT_EQ(t->ticks.size(), 5u);
    for (size_t i = 1; i < t->ticks.size(); ++i) EXPECT_NEAR(t->ticks[i] - t->ticks[i - 1], 1.0f, 1.0f / 60.0f);
    EXPECT_TRUE(t->IsInvoking(&Timed::Tick));
    t->CancelInvoke(&Timed::Tick);
    EXPECT_FALSE(t->IsInvoking(&Timed::Tick));
    StepGameSeconds(2);
    EXPECT_EQ(t->ticks.size(), 5u);
}

TEST_F(Scheduling, CallsFireWhileDisabledOrInactiveButNeverAfterDestroy) {
    GameObject* o = Create("a");
    auto* t = o->AddComponent<Timed>();
    t->Invoke(&Timed::Fire, 0.1f);
    // Disabling the component after scheduling does not drop the call; below, one can even be
    // scheduled while the object is inactive.
    t->setEnabled(false);
    StepGameSeconds(0.2);
    EXPECT_EQ(t->fired.size(), 1u);

    o->SetActive(false);
    t->Invoke(&Timed::Fire, 0.1f);
    StepGameSeconds(0.2);
    EXPECT_EQ(t->fired.size(), 2u);

    // Taken before Destroy, because t dangles afterwards and must not be read.
    Ref<Timed> ref(t);
    t->InvokeRepeating(&Timed::Tick, 0.1f, 0.1f);
    Destroy(o);
    StepGameSeconds(1);
    EXPECT_FALSE(ref);  // and nothing crashed calling into a dead component
}

TEST_F(Scheduling, CancelByMethodLeavesOtherMethods) {
    auto* t = Create("a")->AddComponent<Timed>();
    t->Invoke(&Timed::Fire, 0.1f);
    t->Invoke(&Timed::Tick, 0.1f);
    t->CancelInvoke(&Timed::Fire);
    // Without an argument this asks about any method, and Tick is still waiting.
    EXPECT_TRUE(t->IsInvoking());
    StepGameSeconds(0.2);
    EXPECT_TRUE(t->fired.empty());
    EXPECT_EQ(t->ticks.size(), 1u);
}

// --- waiting sequences ---

class Sequencer : public Component {
public:
    std::vector<std::string> log;
    Task Simple() {
        log.push_back("begin");
        co_await WaitForSeconds{1.0f};
        log.push_back("after 1s");
        co_await NextFrame{};
        log.push_back("next frame");
    }
    Task Realtime() {
        co_await WaitForSecondsRealtime{1.0f};
        log.push_back("real 1s");
    }
    // Never finishes by itself, so it runs until it is stopped or its object is deactivated or
    // destroyed.
    Task Forever() {
        while (true) {
            co_await NextFrame{};
            log.push_back("tick");
        }
    }
    Task Inner() {
        co_await WaitForSeconds{0.5f};
        log.push_back("inner");
    }
    Task Outer() {
        // Waits for the whole inner sequence, so "outer" cannot be logged before "inner".
        co_await Inner();
        log.push_back("outer");
    }
    bool flag = false;
    Task Waiter() {
        // The lambda captures this rather than a copy of flag, so a change made from outside is
        // seen at the next check.
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("flag");
    }
};

TEST_F(Scheduling, SequenceRunsSynchronouslyToItsFirstWait) {
    auto* s = Create("a")->AddComponent<Sequencer>();
    s->StartCoroutine(s->Simple());
    // No frame has been stepped yet: StartCoroutine itself ran the body up to the first wait.
    EXPECT_EQ(s->log, (std::vector<std::string>{"begin"}));
    StepGameSeconds(0.9);
    EXPECT_EQ(s->log.size(), 1u);
    // Steps until the entry appears, so the test does not depend on the exact frame in which the
    // second is full.
    ASSERT_TRUE(StepUntil([&] { return s->log.size() == 2; }, 20));
    EXPECT_GE(Time::time(), 1.0f);
    EXPECT_EQ(s->log.back(), "after 1s");
    Step();
    EXPECT_EQ(s->log.back(), "next frame");
}

TEST_F(Scheduling, RealSecondWaitsIgnoreTheTimeScale) {
    Time::setTimeScale(0.001f);
    auto* s = Create("a")->AddComponent<Sequencer>();
    s->StartCoroutine(s->Realtime());
    // At this scale a real second is only 0.001 s of game time, so a wait on game time would still
    // be pending at the end.
    StepRealSeconds(0.95);
    EXPECT_TRUE(s->log.empty());
    StepRealSeconds(0.1);
    EXPECT_EQ(s->log, (std::vector<std::string>{"real 1s"}));
}

TEST_F(Scheduling, SequencesStopWhenTheirObjectIsDeactivated) {
    GameObject* o = Create("a");
    auto* s = o->AddComponent<Sequencer>();
    Coroutine c = s->StartCoroutine(s->Forever());
    Step(3);
    // The start itself ran only to the first wait and logged nothing, so three frames give three
    // ticks.
    EXPECT_EQ(s->log.size(), 3u);
    o->SetActive(false);
    EXPECT_FALSE(c.running());
    o->SetActive(true);
    Step(3);
    EXPECT_EQ(s->log.size(), 3u);  // a stopped sequence does not come back
}

TEST_F(Scheduling, SequenceCannotStartOnInactiveObject) {
    GameObject* o = Create("a");
    auto* s = o->AddComponent<Sequencer>();
    o->SetActive(false);
    Coroutine c = s->StartCoroutine(s->Forever());
    EXPECT_FALSE(c.running());
    EXPECT_TRUE(LogSink::Contains("Coroutine couldn't be started"));
}

TEST_F(Scheduling, NestedSequenceAndConditionWaits) {
    auto* s = Create("a")->AddComponent<Sequencer>();
    s->StartCoroutine(s->Outer());
    s->StartCoroutine(s->Waiter());
    StepGameSeconds(0.6);
    // Waiter started too, but its condition is still false; it goes on in the frame after the flag
    // is set.
    EXPECT_EQ(s->log, (std::vector<std::string>{"inner", "outer"}));
    s->flag = true;
    Step();
    EXPECT_EQ(s->log.back(), "flag");
}

TEST_F(Scheduling, StopCoroutineAndDestroyEndSequences) {
    GameObject* o = Create("a");
    auto* s = o->AddComponent<Sequencer>();
    Coroutine c = s->StartCoroutine(s->Forever());
    Step(2);
    s->StopCoroutine(c);
    Step(2);
    EXPECT_EQ(s->log.size(), 2u);
    // Starts a second sequence so that Destroy has one to end; the first was already stopped by
    // its handle.
    s->StartCoroutine(s->Forever());
    Destroy(o);
    Step(3);
    // Counts sequences across the whole engine, so one left behind by either way of stopping would
    // show.
    EXPECT_EQ(Engine::get().coroutines().runningCount(), 0u);
}

}  // namespace

namespace {
TEST_F(Scheduling, ACallDueAfterWholeSecondsFiresOnTheFrameThatReachesThem) {
    // 120 frames of 1/60 s add up to a hair under 2 s; the call must still fire on frame 120.
    auto* t = Create("a")->AddComponent<Timed>();
    t->Invoke(&Timed::Fire, 2.0f);
    // 119 frames come to about 1.983 s, clearly early. Comparing the summed time strictly with 2
    // would push the call to frame 121.
    Step(119);
    EXPECT_TRUE(t->fired.empty());
    Step();
    EXPECT_EQ(t->fired.size(), 1u);
}
}  // namespace

namespace {
// Platform answers run at frame starts after real seconds, whatever the time scale, in due order.
TEST_F(Scheduling, PendingCallsRunOnRealTimeInDueOrderAndGoWithAReset) {
    std::vector<std::string> ran;
    Time::setTimeScale(0.001f);
    PendingCalls::After(0.5, [&] { ran.push_back("late"); });
    PendingCalls::After(0, [&] {
        ran.push_back("next frame");
        // Queued from inside a running call with no delay, yet it waits for the next frame: the
        // first Step shows only "next frame". Calls that requeue themselves therefore cannot hold
        // up a frame.
        PendingCalls::After(0, [&] { ran.push_back("added while running"); });
    });
    PendingCalls::After(0.25, [&] { ran.push_back("early"); });
    EXPECT_TRUE(ran.empty()) << "nothing runs inside the call";
    Step();
    EXPECT_EQ(ran, std::vector<std::string>{"next frame"});
    // 29 frames in all reach about 0.483 s, past the 0.25 s call but short of the 0.5 s one.
    // "early" was queued after "late" and still runs first, since due time decides.
    Step(28);
    EXPECT_EQ(ran, (std::vector<std::string>{"next frame", "added while running", "early"}));
    Step();
    EXPECT_EQ(ran.back(), "late") << "the 30th frame of 1/60 s starts half a second in";
    PendingCalls::After(0, [&] { ran.push_back("dropped"); });
    // The reset must empty the queue: the waiting call would otherwise run in the next Step and
    // replace "late" as the last entry.
    Engine::get().ResetForTests(1);
    Step();
    EXPECT_EQ(ran.back(), "late");
}
}  // namespace
