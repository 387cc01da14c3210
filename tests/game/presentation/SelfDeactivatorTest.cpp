#include <gtest/gtest.h>

#include <vector>

#include "engine/core/LogSink.h"
#include "engine/core/Time.h"
#include "engine/testing/EngineFixture.h"
#include "game/presentation/PoolReturn.h"
#include "game/presentation/SelfDeactivator.h"

using engine::GameObject;

namespace {

class SelfDeactivatorTest : public ::testing::Test {
protected:
    engine::EngineFixture fx;
    std::vector<GameObject*> pooled;  // what reached the stand-in pool, in order

    void SetUp() override {
        PoolReturn::Install(
            [this](GameObject& o) {
                o.SetActive(false);
                pooled.push_back(&o);
            },
            this);
    }
    void TearDown() override { PoolReturn::Uninstall(this); }

    GameObject* Effect(float seconds, bool byPooling = false) {
        // Built like a pooled template: fields set before it wakes, kept inactive until used.
        fx.scene().BeginConstruction();
        GameObject* o = fx.Create("Explosion2");
        auto* d = o->AddComponent<SelfDeactivator>();
        d->timeToDecative = seconds;
        d->isDeactiveByPooling = byPooling;
        o->SetActive(false);
        fx.scene().EndConstruction();
        return o;
    }
    // Steps to `t` seconds of game time since the fixture started.
    void StepTo(double t) { fx.StepGameSeconds(t - engine::Time::timeAsDouble()); }
    // Steps to the first frame at or after `t`: sixty frames of 1/60 s may add up to a hair
    // under one second, and a timer falls due only once its time has been reached.
    void StepPast(double t) { StepTo(t + 1.0 / 60); }
};

}  // namespace

TEST_F(SelfDeactivatorTest, SwitchesItsObjectOffAfterItsTime) {
    GameObject* o = Effect(2.0f);
    o->SetActive(true);
    StepTo(1.95);
    EXPECT_TRUE(o->activeSelf());
    StepPast(2.0);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_TRUE(pooled.empty());
}

TEST_F(SelfDeactivatorTest, PooledObjectsGoBackToThePool) {
    GameObject* o = Effect(1.0f, true);
    o->SetActive(true);
    StepPast(1.0);
    ASSERT_EQ(pooled.size(), 1u);
    EXPECT_EQ(pooled[0], o);
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(SelfDeactivatorTest, WithoutAPoolTheObjectIsSwitchedOffAndThatIsLogged) {
    PoolReturn::Uninstall(this);
    GameObject* o = Effect(0.5f, true);
    o->SetActive(true);
    StepPast(0.5);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_TRUE(engine::LogSink::Contains("SelfDeactivator: no object pool to take Explosion2"));
}

TEST_F(SelfDeactivatorTest, EveryReuseFromThePoolSchedulesItsOwnDeactivation) {
    GameObject* o = Effect(2.0f, true);
    o->SetActive(true);
    StepPast(2.0);
    ASSERT_EQ(pooled.size(), 1u);

    StepTo(3.0);
    o->SetActive(true);  // taken from the pool again
    StepTo(4.95);
    EXPECT_TRUE(o->activeSelf());
    StepPast(5.0);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(pooled.size(), 2u);
}

TEST_F(SelfDeactivatorTest, AStaleTimerDoesNotCutTheNextUseShort) {
    GameObject* o = Effect(2.0f, true);
    o->SetActive(true);  // fired at 0: its timer would fall due at 2
    StepTo(1.0);
    o->SetActive(false);  // returned early (the projectile hit something)
    StepTo(1.5);
    o->SetActive(true);  // reused: this use must last until 3.5

    StepTo(3.45);
    EXPECT_TRUE(o->activeSelf()) << "the first use's timer must not switch the second use off at 2 s";
    EXPECT_TRUE(pooled.empty());
    StepPast(3.5);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(pooled.size(), 1u);
}
