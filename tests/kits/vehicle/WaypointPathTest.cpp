#include <gtest/gtest.h>

#include "engine/testing/EngineFixture.h"
#include "kits/vehicle/WaypointPath.h"
#include "kits/vehicle/WaypointsContainer.h"

using engine::Vector3;
using vehicle::WaypointPath;

namespace {
// A 100 m square lap, driven anticlockwise seen from above: +z, then -x, then -z, then +x.
WaypointPath Square(bool closed = true) {
    return WaypointPath({{0, 0, 0}, {0, 0, 100}, {-100, 0, 100}, {-100, 0, 0}}, closed);
}
}  // namespace

TEST(WaypointPath, MeasuresAndProjectsAlongTheLap) {
    WaypointPath lap = Square();
    EXPECT_FLOAT_EQ(lap.length(), 400);
    auto place = lap.Project({3, 0, 50});
    EXPECT_EQ(place.segment, 0);
    EXPECT_NEAR(place.distance, 50, 1e-3);
    EXPECT_NEAR(place.point.x, 0, 1e-4);

    // On the third side, near its end.
    place = lap.Project({-101, 2, 10});
    EXPECT_EQ(place.segment, 2);
    EXPECT_NEAR(place.distance, 290, 1e-3);

    // A windowed search from the right hint finds the same place as a full search.
    auto windowed = lap.Project({-101, 2, 10}, 2, 1);
    EXPECT_EQ(windowed.segment, 2);
    EXPECT_NEAR(windowed.distance, 290, 1e-3);
}

TEST(WaypointPath, AdvanceWrapsAClosedLapAndStopsAtTheEndOfAnOpenLine) {
    WaypointPath lap = Square();
    auto start = lap.Project({0, 0, 90});
    auto ahead = lap.Advance(start, 30);  // round the first corner, 20 m along the second side
    EXPECT_EQ(ahead.segment, 1);
    EXPECT_NEAR(ahead.point.x, -20, 1e-3);
    EXPECT_NEAR(ahead.point.z, 100, 1e-3);

    auto wrapped = lap.Advance(lap.Project({-10, 0, 0}), 20);  // back past the first waypoint
    EXPECT_EQ(wrapped.segment, 0);
    EXPECT_NEAR(wrapped.point.z, 10, 1e-3);
    EXPECT_NEAR(wrapped.point.x, 0, 1e-3);
    EXPECT_NEAR(wrapped.distance, 10, 1e-3);

    WaypointPath line = Square(false);
    auto end = line.Advance(line.Project({-100, 0, 10}), 500);
    EXPECT_EQ(end.segment, 2);
    EXPECT_NEAR(end.t, 1, 1e-6);
}

TEST(WaypointPath, TurnAheadSeesTheNextCorner) {
    WaypointPath lap = Square();
    EXPECT_NEAR(lap.TurnAhead(lap.Project({0, 0, 10}), 50), 0, 1e-3);   // corner 90 m away
    EXPECT_NEAR(lap.TurnAhead(lap.Project({0, 0, 70}), 50), 90, 1e-3);  // corner 30 m away
}

TEST(WaypointPath, DegenerateLinesDoNotBreak) {
    WaypointPath empty;
    EXPECT_EQ(empty.segmentCount(), 0);
    EXPECT_EQ(empty.Project({1, 2, 3}).segment, 0);
    WaypointPath one({{5, 0, 5}}, true);
    EXPECT_EQ(one.Project({0, 0, 0}).point, Vector3(5, 0, 5));
    EXPECT_EQ(one.Advance(one.Project({0, 0, 0}), 10).segment, 0);
}

class WaypointsContainerTest : public ::testing::Test, public engine::EngineFixture {};

TEST_F(WaypointsContainerTest, TakesItsChildrenInOrderAndFollowsMovedWaypoints) {
    auto* root = Create("Track");
    for (int i = 0; i < 3; ++i) Create("wp" + std::to_string(i), &root->transform())->transform().setPosition({0, 0, i * 10.0f});
    auto* track = root->AddComponent<vehicle::WaypointsContainer>();
    ASSERT_EQ(track->count(), 3);
    EXPECT_EQ(track->waypoint(2)->name, "wp2");
    EXPECT_EQ(track->waypoint(3), nullptr);
    EXPECT_FLOAT_EQ(track->path().length(), 40);  // closed: 10 + 10 + 20

    track->waypoint(2)->transform().setPosition({0, 0, 40});
    EXPECT_FLOAT_EQ(track->path().length(), 80);

    track->closedLoop = false;
    EXPECT_FLOAT_EQ(track->path().length(), 40);  // open: 10 + 30
    track->closedLoop = true;
    // another object in a waypoint's place, and the whole track moved, count as changes too
    auto* elsewhere = Create("elsewhere");
    elsewhere->transform().setPosition({30, 0, 40});
    track->waypoints[0] = engine::Ref<engine::GameObject>(elsewhere);
    EXPECT_EQ(track->path().point(0), (engine::Vector3{30, 0, 40}));
    root->transform().setPosition({0, 5, 0});
    EXPECT_FLOAT_EQ(track->path().point(1).y, 5);

    engine::Destroy(track->waypoint(1));
    Step();
    EXPECT_EQ(track->waypoint(1), nullptr);
    EXPECT_EQ(track->path().pointCount(), 2);
}
