/*
 * Checks a map rig that hovers above a target and turns with it, and the blips it lists for
 * objects carrying a MiniMapIcon. Setting a target places the rig at once; after that it follows
 * as the engine steps. Blip positions are relative to the target's place and heading, scaled so
 * that the map's edges lie at -1 and 1.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/testing/EngineFixture.h"
#include "kits/minimap/MiniMap.h"
#include "kits/minimap/MiniMapIcon.h"

using engine::GameObject;
using engine::Vector3;
using minimap::MiniMap;
using minimap::MiniMapIcon;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class MiniMapTest : public ::testing::Test {
protected:
    // Declared first because members are initialised in order and those below create their objects
    // through it.
    engine::EngineFixture fx;
    GameObject* rig = fx.Create("MiniMap");
    MiniMap* map = rig->AddComponent<MiniMap>();
    GameObject* truck = fx.Create("truck");

    GameObject* IconAt(const char* name, Vector3 position, bool keepOnBorder = false) {
        GameObject* o = fx.Create(name);
        o->transform().setPosition(position);
        o->AddComponent<MiniMapIcon>()->keepOnBorder = keepOnBorder;
        return o;
    }
    // The result points into the vector passed in, so the caller must keep that vector in a
    // variable for as long as it uses the blip. Null means the object has no blip.
    const MiniMap::Blip* BlipOf(const std::vector<MiniMap::Blip>& blips, GameObject* o) {
        auto it = std::find_if(blips.begin(), blips.end(), [&](const auto& b) { return b.object.get() == o; });
        return it == blips.end() ? nullptr : &*it;
    }
};

}  // namespace

TEST_F(MiniMapTest, TheRigFollowsTheTargetsPositionAndHeading) {
    truck->transform().SetPositionAndRotation({10, 2, 20}, engine::Quaternion::Euler(0, 90, 0));
    map->SetTarget(&truck->transform());

    // No step is needed after SetTarget. The rig sits 100 above the target: 2 + 100 = 102.
    ExpectNear(rig->transform().position(), {10, 102, 20});
    ExpectNear(rig->transform().forward(), {0, -1, 0});          // looking straight down
    ExpectNear(rig->transform().up(), truck->transform().forward());  // the truck drives up the map
    EXPECT_NEAR(map->heading, 90.0f, 1e-3f);

    truck->transform().SetPositionAndRotation({-5, 0, 7}, engine::Quaternion::Euler(0, 180, 0));
    fx.Step();
    ExpectNear(rig->transform().position(), {-5, 100, 7});
    // 180 and -180 are the same heading and rounding may give either, hence the absolute value.
    EXPECT_NEAR(std::fabs(map->heading), 180.0f, 1e-3f);
}

TEST_F(MiniMapTest, FlagsKeepPositionOrHeadingFixed) {
    map->followRotation = false;
    map->heading = 0;
    truck->transform().SetPositionAndRotation({10, 0, 20}, engine::Quaternion::Euler(0, 45, 0));
    map->SetTarget(truck);
    EXPECT_EQ(map->heading, 0.0f) << "north stays up";
    ExpectNear(map->centre, {10, 0, 20});

    map->followPosition = false;
    map->followRotation = true;
    // The truck moves but keeps its turn of 45 degrees, so only the heading may change on the next
    // step.
    truck->transform().setPosition({50, 0, 50});
    fx.Step();
    ExpectNear(map->centre, {10, 0, 20});
    EXPECT_NEAR(map->heading, 45.0f, 1e-3f);
}

TEST_F(MiniMapTest, BlipsAreSeenFromTheTargetsPointOfView) {
    map->size = 100;  // 50 units from the centre to each edge
    truck->transform().SetPositionAndRotation({0, 0, 0}, engine::Quaternion::Euler(0, 90, 0));  // facing +x
    truck->AddComponent<MiniMapIcon>()->icon = "player";
    map->SetTarget(truck);

    GameObject* ahead = IconAt("ahead", {25, 0, 0});
    GameObject* right = IconAt("right", {0, 0, -10});  // +x is forward, so -z is to the right
    GameObject* far = IconAt("far", {500, 0, 0});
    GameObject* leader = IconAt("leader", {0, 0, 200}, true);
    GameObject* parked = IconAt("parked", {5, 0, 0});
    // At 5 units it would be well inside the map, so being inactive is the only reason for it to
    // be left out.
    parked->SetActive(false);

    auto blips = map->Blips();
    ASSERT_NE(BlipOf(blips, truck), nullptr);
    EXPECT_TRUE(BlipOf(blips, truck)->isTarget);
    // Headings are relative to the target: the truck faces 90 in the world, and 90 - 90 = 0.
    EXPECT_NEAR(BlipOf(blips, truck)->heading, 0.0f, 1e-3f);
    EXPECT_EQ(BlipOf(blips, truck)->icon, "player");

    ASSERT_NE(BlipOf(blips, ahead), nullptr);
    EXPECT_NEAR(BlipOf(blips, ahead)->position.x, 0.0f, 1e-4f);
    // 25 units ahead on a map reaching 50 gives 25 / 50 = 0.5 up the map.
    EXPECT_NEAR(BlipOf(blips, ahead)->position.y, 0.5f, 1e-4f);
    ASSERT_NE(BlipOf(blips, right), nullptr);
    // 10 units to the right gives 10 / 50 = 0.2.
    EXPECT_NEAR(BlipOf(blips, right)->position.x, 0.2f, 1e-4f);
    EXPECT_NEAR(BlipOf(blips, right)->position.y, 0.0f, 1e-4f);

    EXPECT_EQ(BlipOf(blips, far), nullptr) << "outside the map";
    EXPECT_EQ(BlipOf(blips, parked), nullptr) << "inactive objects are not shown";
    const auto* edge = BlipOf(blips, leader);
    ASSERT_NE(edge, nullptr);
    // The leader is 200 / 50 = 4 half-widths to the left. Since its icon asks to stay on the
    // border, it is held at -1 and flagged as off the map, where the equally distant kind of
    // object without that flag gets no blip.
    EXPECT_FALSE(edge->onMap);
    EXPECT_NEAR(edge->position.x, -1.0f, 1e-4f);  // far to the left of a truck facing +x
    EXPECT_NEAR(edge->position.y, 0.0f, 1e-4f);
}

TEST_F(MiniMapTest, ALostTargetLeavesTheMapWhereItWas) {
    truck->transform().setPosition({3, 0, 4});
    map->SetTarget(truck);
    engine::Destroy(truck);
    // The target must read as null once the object is destroyed, while the centre keeps its last
    // value.
    fx.Step(2);
    EXPECT_EQ(map->target(), nullptr);
    ExpectNear(map->centre, {3, 0, 4});
    // The cast chooses between the overloads for a game object and for a transform; a bare nullptr
    // would be ambiguous.
    map->SetTarget(static_cast<GameObject*>(nullptr));
    fx.Step();
    ExpectNear(rig->transform().position(), {3, 100, 4});
}
