// Drop-ins: the path from the sky, bounded when there is none, and the fall along it.
#include <cmath>

#include "tests/game/pickups/PickupFixture.h"

#include "engine/core/LogSink.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using pickups_testing::PickupTest;

// Spawns drop-ins through the room service and measures their paths from outside, so the tests
// need not rely on the drop's own verdict that its path is clear.
class DropInTest : public PickupTest {
protected:
    void SetUp() override {
        PickupTest::SetUp();
        JoinOfflineRoom();
    }
    HotdropLight* DropAt(const Vector3& spot) {
        return Networked("Drop", spot)->GetComponent<HotdropLight>();
    }
    // Sweeps a sphere from the drop along its direction, with the drop's own radius and length.
    // Only the Default and Powerups layers are asked for, so trucks on the Vehicles layer do not
    // block a path.
    static bool PathClear(const HotdropLight& drop) {
        engine::RaycastHit hit;
        return !engine::Physics::SphereCast(drop.transform().position(), HotdropLight::kClearance, drop.dropDirection(),
                                            hit, HotdropLight::kClearDistance,
                                            engine::LayerMask::GetMask({"Default", "Powerups"}));
    }
    // Angle to straight up in degrees: a unit direction with y = 0.866 gives about 30. The clamp
    // matters because rounding can push y just past 1, where acos returns NaN.
    static float OffVertical(const Vector3& direction) {
        return std::acos(std::clamp(direction.normalized().y, -1.0f, 1.0f)) * 57.29578f;
    }
};

TEST_F(DropInTest, APathIsDrawnWithinThirtyDegreesOfTheVerticalAndClearOfWhatStandsAround) {
    // A tall wall on one side of the spots: some paths would cross it.
    GameObject* wall = Create("Wall");
    // The near face stands at x = 5 and the wall is 120 high. A path leaning 30 degrees straight
    // at it would meet it about 8.7 above the spot.
    wall->transform().setPosition({6, 60, 0});
    wall->AddComponent<engine::BoxCollider>()->setSize({2, 120, 400});
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        HotdropLight* drop = DropAt({0, 0.5f, static_cast<float>(i) * 8});
        EXPECT_GE(drop->m_DropAnglePitch, -30.0f);
        EXPECT_LE(drop->m_DropAnglePitch, 30.0f);
        EXPECT_GE(drop->m_DropAngleYaw, 0.0f);
        EXPECT_LE(drop->m_DropAngleYaw, 360.0f);
        // The extra 0.01 leaves room for float rounding at the full 30 degree lean.
        EXPECT_LE(OffVertical(drop->dropDirection()), 30.01f);
        EXPECT_TRUE(PathClear(*drop));
    }
}

TEST_F(DropInTest, UnderARoofTheSearchStopsAndTheDropComesStraightDown) {
    GameObject* roof = Create("Roof");
    // The underside is at 11.5 and the roof reaches 200 to each side, while a 30 degree lean
    // drifts only about 6.4 sideways on the way up, so no path gets past it.
    roof->transform().setPosition({0, 12, 0});
    roof->AddComponent<engine::BoxCollider>()->setSize({400, 1, 400});
    // Emptied first, so the count below covers this drop alone.
    engine::LogSink::Clear();
    HotdropLight* drop = DropAt({0, 0.5f, 0});
    EXPECT_EQ(drop->m_DropAnglePitch, 0);
    EXPECT_EQ(drop->m_DropAngleYaw, 0);
    EXPECT_TRUE(drop->dropDirection() == Vector3::up());
    EXPECT_EQ(engine::LogSink::Count("no clear path in 32 tries"), 1u);
}

TEST_F(DropInTest, TheDropFallsFromItsStartOntoTheSpotAndTheMasterEndsIt) {
    const Vector3 spot{5, 0.5f, 5};
    HotdropLight* drop = DropAt(spot);
    Step();
    const Vector3 start = drop->m_DropStartPosition;
    EXPECT_NEAR(Vector3::Distance(start, spot), drop->m_DropHeight, 1e-3f);
    EXPECT_TRUE((start - spot).normalized() == drop->dropDirection().normalized());
    engine::Transform& falling = drop->m_DropObject->transform();
    EXPECT_LT(Vector3::Distance(falling.position(), start), 0.5f) << "it starts in the sky";
    EXPECT_GT(Vector3::Dot(falling.forward(), (start - falling.position()).normalized()), 0.99f)
        << "facing back up its path";

    float lastHeight = falling.position().y;
    // The fixture's drop lasts 2 seconds, so 1.9 stops just short of the end with the object still
    // there to measure. This is the game clock itself, not time since the spawn.
    while (engine::Time::timeAsDouble() < 1.9) {
        Step();
        ASSERT_LE(falling.position().y, lastHeight + 1e-4f) << "always coming down";
        lastHeight = falling.position().y;
    }
    EXPECT_LT(Vector3::Distance(falling.position(), spot), 0.12f * drop->m_DropHeight);
    // Carries the clock to about 2.2, past the end of the drop.
    StepGameSeconds(0.3);
    EXPECT_EQ(Count<HotdropLight>(), 0) << "gone for everybody once the drop has played";
}

}  // namespace
