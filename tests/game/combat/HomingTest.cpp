// Missiles and bullets in flight: chasing at a limited turn rate, straight flight, the target
// search, and contacts (through the own shooter, explosion anywhere else).
#include <cmath>

#include "tests/game/combat/CombatFixture.h"

#include "engine/physics/Collision.h"

namespace {

using combat_testing::CombatTest;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Launches pooled shots by hand and checks how they fly, what they pick as a target and what a
// contact does to them. Launch prepares a shot while it is still inactive and then switches it on;
// the tests step the scene, read the pose, target or effects, and mostly hand the shot back with
// PoolObject. A shot given a target chases it, and one without flies straight and searches. The
// constant here is the length of one step in seconds, which turns speeds into distances per frame.
constexpr float kFrame = 0.02f;

class HomingTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        pool = MakePool({"Missile", "Bullet", "Explosion", "Explosion2"}, {2, 2, 2, 2});
        // The pool fills its free lists on its first frame, so this step has to come before the
        // first launch.
        Step();
    }
    // A real shot launched by hand, as the combat controller launches it.
    GameObject* Launch(const std::string& entry, const Vector3& at, const Quaternion& facing, GameObject* chased,
                       float lag = 1, vehicle::CarController* shooter = nullptr) {
        // This variant hands the copy out inactive. Tag, shooter, target, lag and pose are thus in
        // place before SetActive starts the flight.
        GameObject* shot = pool->GetObjectForType2(entry, false);
        shot->tag = entry;
        // Without a shooter this stores an empty handle, which also clears one left from an
        // earlier launch of the same copy.
        shot->GetComponent<MissileExploder>()->controllerV3 = engine::Ref<vehicle::CarController>(shooter);
        auto* homing = shot->GetComponent<Homing>();
        homing->target = engine::Ref<GameObject>(chased);
        homing->lag = lag;
        shot->transform().SetPositionAndRotation(at, facing);
        shot->SetActive(true);
        return shot;
    }
    static float Heading(const GameObject* o) {
        Vector3 f = o->transform().forward();
        // Degrees from +z towards +x: a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives 90. The
        // factor is 180 / pi.
        return std::atan2(f.x, f.z) * 57.2957795f;
    }

    ObjectPool* pool = nullptr;
};

TEST_F(HomingTest, AChasingMissileTurnsFiftyDegreesASecondAndFlies112AndAHalfTimesLag) {
    GameObject* far = Create("FarTarget");
    far->transform().setPosition({2000, 2, 0});  // square to the right: the turn takes more than a second
    for (float lag : {1.0f, 1.5f}) {
        SCOPED_TRACE(lag);
        GameObject* missile = Launch("Missile", {0, 2, 0}, Quaternion::identity(), far, lag);
        Vector3 last = missile->transform().position();
        for (int frame = 0; frame < 50; ++frame) {
            Step();
            Vector3 now = missile->transform().position();
            // Lag scales the speed: 112.5 * 0.02 = 2.25 units a frame at lag 1 and 3.375 at lag
            // 1.5.
            ASSERT_NEAR((now - last).magnitude(), 112.5f * lag * kFrame, 1e-3f) << "frame " << frame;
            last = now;
        }
        // 50 frames of 0.02 s make one second. The target starts 90 degrees to the side, so the
        // missile is still turning at its limit, and that limit is the same for both lags.
        EXPECT_NEAR(Heading(missile), 50.0f, 0.5f) << "at most 50 degrees in one second";
        pool->PoolObject(missile);
    }
}

TEST_F(HomingTest, WithoutTargetAShotFliesStraightAtSixtyTimesLag) {
    for (auto mode : {MConstants::MULTI_PLAYER, MConstants::LEVEL}) {
        MConstants::CurrentGameMode = mode;
        for (float lag : {1.0f, 1.25f}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << " lag " << lag);
            Quaternion facing = Quaternion::Euler(0, 30, 0);
            GameObject* bullet = Launch("Bullet", {0, 3, 0}, facing, nullptr, lag);
            StepGameSeconds(2);
            Vector3 travelled = bullet->transform().position() - Vector3{0, 3, 0};
            // Two seconds at 60 units a second give 120 units at lag 1 and 150 at lag 1.25, in
            // both game modes.
            EXPECT_NEAR(travelled.magnitude(), 2 * 60.0f * lag, 1e-2f);
            EXPECT_NEAR(Vector3::Angle(travelled, facing * Vector3::forward()), 0.0f, 0.05f);
            EXPECT_FALSE(bullet->GetComponent<Homing>()->target) << "nothing to find over bare ground";
            EXPECT_TRUE(bullet->activeSelf());
            pool->PoolObject(bullet);
        }
    }
}

TEST_F(HomingTest, TheSearchTakesTaggedBotsAndInMultiplayerTrucksBeyondFiveUnits) {
    struct Case {
        const char* what;
        MConstants::GAME_MODES mode;
        bool truck;      // a truck with a car controller, else a box tagged "AICarCollider"
        float ahead;     // distance of its near face in front of the shot
        bool targeted;
    };
    const Case cases[] = {
        {"tagged bot collider far ahead", MConstants::MULTI_PLAYER, false, 30, true},
        {"tagged bot collider in level mode", MConstants::LEVEL, false, 30, true},
        {"tagged bot collider within five units", MConstants::MULTI_PLAYER, false, 3.5f, false},
        {"truck ahead in multiplayer", MConstants::MULTI_PLAYER, true, 30, true},
        {"truck ahead in level mode", MConstants::LEVEL, true, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MConstants::CurrentGameMode = c.mode;
        GameObject* thing = nullptr;
        if (c.truck) {
            // The truck reaches 3.2 units from its centre, so adding that puts its near face at z
            // = 100 + ahead.
            thing = &LocalTruck("LocalTruck", {0, 0.3f, 100 + c.ahead + 3.2f})->gameObject();
        } else {
            thing = Create("BotCollider");
            thing->tag = "AICarCollider";
            // The box is 2 units deep, so its centre lies 1 unit behind the near face: ahead = 3.5
            // puts the centre at 104.5 and the face at 103.5.
            thing->transform().setPosition({0, 2, 100 + c.ahead + 1});
            thing->AddComponent<engine::BoxCollider>()->setSize({2, 2, 2});
        }
        GameObject* missile = Launch("Missile", {0, 2, 100 - 112.5f * kFrame}, Quaternion::identity(), nullptr);
        Step();  // one frame of straight flight brings it to z = 100, then it looks
        GameObject* found = missile->GetComponent<Homing>()->target.get();
        // A truck is chased by its body's collider, a child of the truck.
        bool chasesThing = found && (found == thing || found->transform().parent() == &thing->transform());
        EXPECT_EQ(chasesThing, c.targeted);
        // Where no target is expected the search has to come back empty, not with some other
        // object such as the ground.
        if (!c.targeted) {
            EXPECT_EQ(found, nullptr);
        }
        pool->PoolObject(missile);
        // Removed and stepped away before the next case, or its search could find this object.
        engine::Destroy(thing);
        Step();
    }
}

TEST_F(HomingTest, AShotPassesThroughItsOwnShooterAndExplodesOnAnyOtherTruck) {
    MConstants::CurrentGameMode = MConstants::LEVEL;  // no truck targets: straight through
    PlayerManager* truck = LocalTruck("LocalTruck", {0, 0.3f, 0});
    Step(10);  // settled on its wheels
    auto* car = truck->controllerV3.get();
    ASSERT_NE(car, nullptr);

    // The height of 1.8 leads through the truck's body, so the missile really meets its shooter
    // and does not pass above it.
    GameObject* own = Launch("Missile", {0, 1.8f, -12}, Quaternion::identity(), nullptr, 1, car);
    StepGameSeconds(0.4);  // 24 units at 60 a second: well past the truck's nose at z = 3.2
    EXPECT_TRUE(own->activeSelf()) << "still flying after passing its shooter";
    EXPECT_GT(own->transform().position().z, 8.0f);
    EXPECT_EQ(ActiveCount("Explosion"), 0);
    pool->PoolObject(own);

    // Counted before the launch, so an equal count afterwards means that the missile taken out has
    // come back.
    const int freeBefore = pool->freeCount("Missile");
    GameObject* foreign = Launch("Missile", {0, 1.8f, -12}, Quaternion::identity(), nullptr);
    // The tail at z = -3.2 is 8.8 units away, about 0.15 s at 60 units a second. After 0.3 s the
    // hit is over but the effect, which lasts about a second, is still showing.
    StepGameSeconds(0.3);
    EXPECT_FALSE(foreign->activeSelf());
    EXPECT_EQ(pool->freeCount("Missile"), freeBefore) << "back in the pool";
    auto effects = Active("Explosion");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_NEAR(effects[0]->transform().position().z, -3.2f, 0.8f) << "at the truck's tail, where it touched";
    EXPECT_EQ(ActiveCount("Explosion2"), 0);

    // A bullet shows the other effect.
    Launch("Bullet", {0, 1.8f, -12}, Quaternion::identity(), nullptr);
    StepGameSeconds(0.3);
    EXPECT_EQ(ActiveCount("Explosion2"), 1);
}

TEST_F(HomingTest, AContactWithoutPointsPutsTheEffectAtTheShot) {
    GameObject* wall = Create("Wall");
    auto* wallCollider = wall->AddComponent<engine::BoxCollider>();
    GameObject* missile = Launch("Missile", {7, 2, 9}, Quaternion::identity(), nullptr);
    engine::Collision touch;
    // The contact list stays empty, so there is no point to place the effect at and the missile's
    // own position has to serve.
    touch.collider = wallCollider;
    touch.gameObject = wall;
    touch.transform = &wall->transform();
    missile->GetComponent<MissileExploder>()->OnCollisionEnter(touch);
    auto effects = Active("Explosion");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0]->transform().position(), Vector3(7, 2, 9));
    EXPECT_FALSE(missile->activeSelf());

    // A second contact of the same step (it is back in the pool already) does nothing more.
    missile->GetComponent<MissileExploder>()->OnCollisionEnter(touch);
    EXPECT_EQ(ActiveCount("Explosion"), 1);
}

TEST_F(HomingTest, TheColliderComesOnTwoHundredthsAfterEachLaunch) {
    // High above the ground with nothing near, so no contact can end the flight while the collider
    // is watched.
    GameObject* missile = Launch("Missile", {0, 40, 0}, Quaternion::identity(), nullptr);
    auto* exploder = missile->GetComponent<MissileExploder>();
    ASSERT_TRUE(exploder->collider);
    EXPECT_FALSE(exploder->collider->enabled());
    Step();  // 0.02 s
    EXPECT_TRUE(exploder->collider->enabled());
    pool->PoolObject(missile);
    EXPECT_FALSE(exploder->collider->enabled()) << "off while pooled";
    // Switched on directly and not through Launch, which shows that the activation itself starts
    // the delay again.
    missile->SetActive(true);
    EXPECT_FALSE(exploder->collider->enabled()) << "each launch starts with it off";
}

}  // namespace
