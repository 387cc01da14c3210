#include <cmath>

#include "VehicleFixture.h"
#include "engine/core/Time.h"
#include "kits/vehicle/BrakeZone.h"
#include "kits/vehicle/BrakeZonesContainer.h"

using engine::Vector3;
using namespace vehicle;
using vehicle::testing::MakeGround;
using vehicle::testing::MakeStadium;
using vehicle::testing::MakeTruck;
using vehicle::testing::MakeWall;
using vehicle::testing::VehicleTest;

namespace {
AIController* Bot(engine::Scene& scene, const Vector3& at, float yaw, WaypointsContainer* track, float maxSpeed = 90) {
    CarController* car = MakeTruck(scene, "Bot", at, yaw, maxSpeed, true);
    auto* ai = car->gameObject().GetComponent<AIController>();
    ai->waypointsContainer = track;
    return ai;
}
}  // namespace

// One bot round a loop of two straights and two bends: how far it strayed from the line, and
// how fast it went.
class AILapTest : public VehicleTest {
protected:
    struct Lap {
        float travelled = 0, length = 0, worstOffLine = 0, fastest = 0, upright = 0;
        int resets = 0;
    };
    Lap DriveALap(float straight, float radius, float maxSpeed, float engineTorque = TruckSetup{}.engineTorque) {
        WaypointsContainer* track = MakeStadium(scene(), straight, radius);
        AIController* ai = Bot(scene(), {0, 0.3f, 0}, 0, track, maxSpeed);
        ai->gameObject().GetComponent<CarController>()->setup.engineTorque = engineTorque;
        const WaypointPath& line = track->path();
        Lap lap;
        lap.length = line.length();
        float lastDistance = 0;
        int hint = -1;
        for (int i = 0; i < 50 * 60 && lap.travelled < line.length() + 5; ++i) {
            Step();
            Vector3 p = ai->transform().position();
            auto place = line.Project(p, hint);
            hint = place.segment;
            Vector3 off = p - place.point;
            off.y = 0;
            lap.worstOffLine = std::max(lap.worstOffLine, off.magnitude());
            float advance = place.distance - lastDistance;
            if (advance < -line.length() / 2) advance += line.length();  // past the start line
            if (std::fabs(advance) < 10) lap.travelled += advance;
            lastDistance = place.distance;
            lap.fastest = std::max(lap.fastest, ai->gameObject().GetComponent<CarController>()->speed());
        }
        lap.upright = ai->transform().up().y;
        lap.resets = ai->resets();
        return lap;
    }
    static void ExpectCleanLap(const Lap& lap, float fastestAtLeast) {
        EXPECT_GT(lap.travelled, lap.length);  // a whole lap
        EXPECT_LT(lap.worstOffLine, 5.0f);     // within a two-lane road around the line
        EXPECT_GT(lap.fastest, fastestAtLeast);  // and not crawling
        EXPECT_GT(lap.upright, 0.9f);
        EXPECT_EQ(lap.resets, 0);
    }
};

TEST_F(AILapTest, AIDriverLapsTheLoopWithoutLeavingTheRoad) { ExpectCleanLap(DriveALap(80, 30, 90), 60); }

// Long straights into tight bends: a very fast truck must start braking long before the bend
// would come in sight of a slow truck's driver.
TEST_F(AILapTest, AFastTruckBrakesInTimeForTheBendAtTheEndOfALongStraight) {
    MakeGround(scene(), 1400);
    ExpectCleanLap(DriveALap(550, 20, 260, 4.0f * TruckSetup{}.engineTorque), 180);
}

TEST_F(VehicleTest, AIDriverKeepsToTheBrakeZoneSpeed) {
    WaypointsContainer* track = MakeStadium(scene(), 200, 30);
    engine::GameObject* zones = Create("Brake zones");
    engine::GameObject* zoneObject = Create("Slow", &zones->transform());
    zoneObject->transform().setPosition({0, 0, 120});
    auto* zone = zoneObject->AddComponent<BrakeZone>();
    zone->size = {20, 10, 60};
    zone->targetSpeed = 35;
    zones->AddComponent<BrakeZonesContainer>();
    AIController* ai = Bot(scene(), {0, 0.3f, 0}, 0, track, 110);
    auto* car = ai->gameObject().GetComponent<CarController>();
    float before = 0, inside = 0;
    while (ai->transform().position().z < 140 && engine::Time::frameCount() < 50 * 20) {
        Step();
        float z = ai->transform().position().z;
        if (z < 90) before = std::max(before, car->speed());
        if (z > 120 && z < 140) inside = std::max(inside, car->speed());
    }
    EXPECT_GT(before, 60);
    EXPECT_TRUE(ai->inBrakeZone());
    EXPECT_LT(inside, 35 + 5);
}

TEST_F(VehicleTest, ChasingAIClosesOnAMovingTarget) {
    engine::GameObject* quarry = Create("Quarry");
    quarry->transform().setPosition({0, 0, 60});
    AIController* ai = Bot(scene(), {0, 0.3f, 0}, 0, nullptr, 100);
    ai->behavior = AIBehavior::ChaseTarget;
    ai->chaseTarget = quarry;
    float start = Vector3::Distance(ai->transform().position(), quarry->transform().position());
    // The target drives off sideways at 10 m/s.
    for (int i = 0; i < 50 * 10; ++i) {
        quarry->transform().setPosition(quarry->transform().position() + Vector3{10 * 0.02f, 0, 0});
        Step();
    }
    float end = Vector3::Distance(ai->transform().position(), quarry->transform().position());
    EXPECT_GT(start, 55);
    EXPECT_LT(end, 12);
}

TEST_F(VehicleTest, ABotAgainstAWallGetsBackOnTheRoad) {
    WaypointsContainer* track = MakeStadium(scene(), 200, 30);
    // A wall along the right edge of the straight; the bot sits nose-first against it.
    MakeWall(scene(), {8, 1.5f, 60}, {1, 3, 200});
    AIController* ai = Bot(scene(), {4.0f, 0.3f, 20}, 80, track);
    auto* car = ai->gameObject().GetComponent<CarController>();
    Seconds(1);
    ASSERT_LT(car->speed(), 10);
    float startZ = ai->transform().position().z;
    Seconds(7);
    EXPECT_GT(ai->transform().position().z, startZ + 25);  // on its way up the straight
    Vector3 heading = ai->transform().forward();
    EXPECT_GT(heading.z, 0.7f);
}

TEST_F(VehicleTest, AnOverturnedBotIsPutBackAtItsLastWaypoint) {
    WaypointsContainer* track = MakeStadium(scene());
    AIController* ai = Bot(scene(), {0, 0.3f, 0}, 0, track);
    Seconds(4);  // under way, past a few waypoints
    int passed = ai->lastWaypointIndex();
    ASSERT_GT(passed, 0);
    auto* car = ai->gameObject().GetComponent<CarController>();
    car->ResetTo(ai->transform().position() + Vector3{0, 2, 0}, engine::Quaternion::Euler(0, 0, 180));
    Seconds(3.5f);
    EXPECT_EQ(ai->resets(), 1);
    EXPECT_GT(ai->transform().up().y, 0.9f);
    Vector3 wp = track->position(passed);
    EXPECT_LT(Vector3::Distance(ai->transform().position(), wp), 20);
}

TEST_F(VehicleTest, DisabledOrStoppedBotsHoldStill) {
    WaypointsContainer* track = MakeStadium(scene());
    AIController* ai = Bot(scene(), {0, 0.3f, 0}, 0, track);
    ai->setEnabled(false);
    Seconds(2);
    auto* car = ai->gameObject().GetComponent<CarController>();
    EXPECT_LT(car->speed(), 1);
    ai->setEnabled(true);
    Seconds(3);
    EXPECT_GT(car->speed(), 25);
    ai->Stop();
    Seconds(5);
    EXPECT_LT(std::fabs(car->forwardSpeed()), 0.3f);
    EXPECT_TRUE(ai->isStopped());
    EXPECT_FALSE(car->reversing());
}

TEST_F(VehicleTest, ADriverHeldAtTheStartIsNotStuckWhenLetGo) {
    WaypointsContainer* track = MakeStadium(scene(), 200, 30);
    AIController* ai = Bot(scene(), {0, 0.3f, 0}, 0, track);
    auto* car = ai->gameObject().GetComponent<CarController>();
    car->canControl = false;  // the start countdown's eight seconds, and some
    Seconds(10);
    const Vector3 start = ai->transform().position();
    car->canControl = true;
    for (int i = 0; i < 50; ++i) {
        Step();
        EXPECT_FALSE(car->reversing()) << "it drives off, it does not back out";
    }
    EXPECT_EQ(ai->resets(), 0) << "no jump back to a waypoint";
    EXPECT_GT(ai->transform().position().z, start.z + 1);
    EXPECT_LT(Vector3::Distance(ai->transform().position(), start), 30);
}

TEST_F(VehicleTest, ASemiFollowingBotGoesForThePlayerJustAhead) {
    WaypointsContainer* track = MakeStadium(scene(), 200, 30);
    // The player's truck stands 25 m ahead, off to the right of the line.
    CarController* player = PlayerTruck({10, 0.3f, 30});
    player->canControl = false;
    AIController* follower = Bot(scene(), {0, 0.3f, 0}, 0, track);
    follower->semiFollowPlayer = true;
    Seconds(2.5f);
    EXPECT_GT(follower->transform().position().x, 2.0f);  // veered off the line towards the player
    EXPECT_GT(follower->gameObject().GetComponent<CarController>()->steerInput(), 0.05f);
}

// A standing truck on the line: the bot goes round it (or, pressed against it, backs off)
// rather than carrying it down the track; both for a plain racer and for one that goes for
// the player (which, held up behind it, gives up and goes round).
class StandingTruckTest : public VehicleTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StandingTruckTest, ABotDoesNotCarryItAlong) {
    const bool semiFollow = GetParam();
    WaypointsContainer* track = MakeStadium(scene(), 200, 30);
    CarController* idle = PlayerTruck({0, 0.3f, 40});
    idle->canControl = false;
    AIController* bot = Bot(scene(), {0, 0.3f, 0}, 0, track);
    bot->semiFollowPlayer = semiFollow;
    Seconds(15);
    const float pushed = idle->transform().position().z - 40;
    EXPECT_LT(pushed, 8.0f) << "the standing truck was pushed " << pushed << " m";
    EXPECT_GT(bot->transform().position().z, 50.0f) << "the bot got past";
}

INSTANTIATE_TEST_SUITE_P(RacingAndGoingForThePlayer, StandingTruckTest, ::testing::Bool());
