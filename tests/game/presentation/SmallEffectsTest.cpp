/*
 * Runs small visual components for set stretches of game time and compares the object's transform
 * or particle state with values worked out by hand. Each test builds its objects in the engine
 * fixture, sets the component's fields and then steps the clock, often to just before and just
 * after a moment that matters. Where a component takes something from its object as it wakes, the
 * object is kept inactive or under construction until that is in place.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/testing/EngineFixture.h"
#include "engine/effects/ParticleSystem.h"
#include "game/presentation/Rotator.h"
#include "game/presentation/ScaleSample.h"
#include "game/presentation/SelfActiveController.h"
#include "game/presentation/parentnull.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class SmallEffects : public ::testing::Test {
protected:
    engine::EngineFixture fx;

    // Signed swing angle about the local forward axis, in degrees.
    static float Swing(const GameObject& o) {
        // A swing to the negative side may be reported as 350 degrees; measured from 0 it comes
        // out as -10.
        return engine::Mathf::DeltaAngle(0, o.transform().localEulerAngles().z);
    }
};

}  // namespace

TEST_F(SmallEffects, RotatorSwingsBetweenMinusAndPlusItsAngle) {
    GameObject* sign = fx.Create("sign");
    auto* r = sign->AddComponent<Rotator>();
    r->_Angle = 10;
    r->_Period = 1;

    // With a period of 1 the angle is 10 * sin(time), so the first step ends at pi/2 and the
    // second at 3 * pi/2.
    fx.StepGameSeconds(engine::Mathf::PI / 2);  // a quarter swing: sin = 1
    EXPECT_NEAR(Swing(*sign), 10.0f, 0.01f);
    EXPECT_NEAR(r->_Time, engine::Time::time(), 1e-4f);
    fx.StepGameSeconds(engine::Mathf::PI);  // three quarters: sin = -1
    EXPECT_NEAR(Swing(*sign), -10.0f, 0.01f);
    EXPECT_EQ(sign->transform().localEulerAngles().x, 0.0f);
    EXPECT_EQ(sign->transform().localEulerAngles().y, 0.0f);
}

TEST_F(SmallEffects, RotatorWithoutAPeriodStandsStill) {
    GameObject* sign = fx.Create("sign");
    auto* r = sign->AddComponent<Rotator>();
    r->_Angle = 10;
    // A zero period must neither turn the sign nor put a NaN into its rotation, which would spread
    // to whatever is computed from it.
    r->_Period = 0;
    fx.Step(30);
    EXPECT_EQ(Swing(*sign), 0.0f);
    EXPECT_FALSE(std::isnan(sign->transform().localRotation().w));
}

TEST_F(SmallEffects, SelfActiveControllerStopsEmissionAfterFifteenSecondsAndLetsParticlesLiveOut) {
    GameObject* wreck = fx.Create("wreck");
    auto* smoke = fx.Create("smoke", &wreck->transform())->AddComponent<engine::ParticleSystem>();
    auto* fire = fx.Create("fire", &wreck->transform())->AddComponent<engine::ParticleSystem>();
    auto* other = fx.Create("other")->AddComponent<engine::ParticleSystem>();  // not in the list
    for (auto* p : {smoke, fire, other}) {
        // Looping systems do not run out by themselves, so an end of emission has to come from the
        // controller.
        p->loop = true;
        p->startLifetime = 2;
    }
    wreck->AddComponent<SelfActiveController>()->particles = {smoke, fire};

    // The two steps straddle the limit: 14.9 s is just before it and 15.1 s just after.
    fx.StepGameSeconds(14.9);
    EXPECT_TRUE(smoke->isEmitting());
    EXPECT_TRUE(fire->isEmitting());
    fx.StepGameSeconds(0.2);  // past 15 s from the first frame
    EXPECT_FALSE(smoke->isEmitting());
    EXPECT_FALSE(fire->isEmitting());
    EXPECT_TRUE(smoke->isAlive()) << "particles in the air live out";
    EXPECT_TRUE(other->isEmitting());
    // Emission ended by 15.1 s and a particle lives 2 s, so the last is gone by 17.1 s; this step
    // reaches 17.2 s.
    fx.StepGameSeconds(2.1);
    EXPECT_FALSE(smoke->isAlive());
}

TEST_F(SmallEffects, SelfActiveControllerToleratesAMissingParticleSystem) {
    GameObject* wreck = fx.Create("wreck");
    GameObject* gone = fx.Create("gone");
    auto* p = gone->AddComponent<engine::ParticleSystem>();
    wreck->AddComponent<SelfActiveController>()->particles = {p};
    // The system is destroyed while the list still names it, well before the controller gets to it
    // at 15 s.
    engine::Destroy(gone);
    fx.StepGameSeconds(15.1);
    SUCCEED();  // no crash under the sanitizers is the point
}

TEST_F(SmallEffects, ParentnullDetachesKeepingTheWorldPosition) {
    // Construction holds back the waking of parentnull until the piece has its place under the
    // truck.
    fx.scene().BeginConstruction();
    GameObject* truck = fx.Create("truck");
    truck->transform().SetPositionAndRotation({10, 0, 5}, engine::Quaternion::Euler(0, 90, 0));
    GameObject* piece = fx.Create("piece", &truck->transform());
    piece->transform().setLocalPosition({0, 1, 2});
    piece->AddComponent<parentnull>();
    // Taken while still attached. The quarter turn carries the local z offset of 2 over to x, so
    // this is about (12, 1, 5) and not the plain sum of both positions.
    Vector3 world = piece->transform().position();
    fx.scene().EndConstruction();

    // The piece is already detached when construction ends, without a frame step.
    EXPECT_EQ(piece->transform().parent(), nullptr);
    EXPECT_TRUE(piece->transform().position() == world);
    truck->transform().setPosition({50, 0, 50});
    EXPECT_TRUE(piece->transform().position() == world) << "it no longer moves with the truck";
}

TEST_F(SmallEffects, ScaleSampleGrowsFromFlatToItsOwnScaleInOneSecond) {
    GameObject* coin = fx.Create("coin");
    // The coin stays off until its scale is set, so that ScaleSample meets (2, 3, 4) as the size
    // to grow to.
    coin->SetActive(false);
    coin->transform().setLocalScale({2, 3, 4});
    coin->AddComponent<ScaleSample>();

    coin->SetActive(true);
    EXPECT_TRUE(coin->transform().localScale() == Vector3(0, 0, 4)) << "flat across, depth kept";
    fx.StepGameSeconds(0.5);
    EXPECT_NEAR(coin->transform().localScale().x, 1.0f, 0.05f);  // in-out: half-way at half time
    EXPECT_LT(coin->transform().localScale().x, 2.0f);
    fx.StepGameSeconds(0.5);
    Vector3 s = coin->transform().localScale();
    // The end of the growth is compared exactly: the last step must land on the full scale, not
    // merely near it.
    EXPECT_EQ(s.x, 2.0f);
    EXPECT_EQ(s.y, 3.0f);
    EXPECT_EQ(s.z, 4.0f);
}

TEST_F(SmallEffects, ScaleSampleSwitchedOffHalfGrownComesBackAtFullSize) {
    GameObject* coin = fx.Create("coin");
    coin->SetActive(false);
    coin->transform().setLocalScale({2, 2, 2});
    coin->AddComponent<ScaleSample>();

    // If the target size were read again at each activation, every half-grown return would shrink
    // it further. Three rounds would make that plain in the final size.
    for (int reuse = 0; reuse < 3; ++reuse) {
        coin->SetActive(true);
        fx.StepGameSeconds(0.4);
        coin->SetActive(false);  // back to the pool half-grown
        fx.Step();
    }
    coin->SetActive(true);
    fx.StepGameSeconds(1.0);
    EXPECT_TRUE(coin->transform().localScale() == Vector3(2, 2, 2));
}

TEST_F(SmallEffects, ParticleSystemsPlayOnEnableAndEndAfterOneCycle) {
    GameObject* puff = fx.Create("puff");
    auto* p = puff->AddComponent<engine::ParticleSystem>();
    p->duration = 1;
    p->startLifetime = 0.5f;
    EXPECT_TRUE(p->isEmitting());
    // Emission lasts 1 s and a particle 0.5 s. At 1.1 s nothing new appears but late particles
    // remain, and at 1.6 s the last of them is gone.
    fx.StepGameSeconds(1.1);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isAlive());
    fx.StepGameSeconds(0.5);
    EXPECT_FALSE(p->isAlive());

    puff->SetActive(false);
    puff->SetActive(true);
    EXPECT_TRUE(p->isEmitting()) << "a reused effect plays again";
    // Stop() ends emission only; the system still counts as alive afterwards.
    p->Stop();
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isAlive());
}
