#include <gtest/gtest.h>

#include <limits>

#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackLayout.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/testing/EngineFixture.h"
#include "kits/vehicle/WaypointsContainer.h"

using content::TrackLayout;
using engine::Vector3;

namespace {

TrackLayout Stadium() {
    std::string error;
    TrackLayout t = TrackLayout::FromFile(std::string(GM_CONTENT_DIR) + "/stadium.json", error);
    EXPECT_EQ(error, "");
    return t;
}

float DistanceToLine(const TrackLayout& t, const Vector3& p) {
    float best = std::numeric_limits<float>::max();
    for (const Vector3& c : t.centerLine) best = std::min(best, Vector3::Distance(c, p));
    return best;
}

TEST(TrackLayout, StadiumRaceLengthMatchesTheMatchAndWaypointsAreFarApart) {
    TrackLayout t = Stadium();
    EXPECT_EQ(t.raceLength(), 56);  // the match manager's MultiPlayerMAXRound
    ASSERT_EQ(t.waypoints.size(), 14u);
    for (size_t i = 0; i < t.waypoints.size(); ++i) {
        float gap = Vector3::Distance(t.waypoints[i], t.waypoints[(i + 1) % t.waypoints.size()]);
        EXPECT_GT(gap, 80.0f) << "a waypoint counts as passed within 40 units";
    }
    // the last waypoint is the start line: a lap ends where it began
    EXPECT_LT(Vector3::Distance(t.waypoints.back(), t.finishLine.position), 1.0f);
    EXPECT_NEAR(t.lapLength(), 800 + 2 * 3.14159f * 80, 15);
}

TEST(TrackLayout, PlacesAreOnTheRoadAndTheOriginIsNot) {
    TrackLayout t = Stadium();
    EXPECT_GE(t.spawnPoints.size(), 4u);
    EXPECT_GE(t.botStarts.size(), 2u);
    EXPECT_GE(t.botRoutes.size(), 2u);
    for (auto& p : t.spawnPoints) EXPECT_LT(DistanceToLine(t, p.position), t.width / 2);
    for (auto& p : t.botStarts) EXPECT_LT(DistanceToLine(t, p.position), t.width / 2);
    for (auto& r : t.botRoutes)
        for (auto& p : r) EXPECT_LT(DistanceToLine(t, p), t.width / 2 - 2);
    // a wreck parked at the world origin must not block the road
    EXPECT_GT(DistanceToLine(t, Vector3::zero()), 200.0f);
}

TEST(TrackLayout, BadFilesSayWhy) {
    std::string error;
    EXPECT_TRUE(TrackLayout::FromJson("{ not json", error).centerLine.empty());
    EXPECT_NE(error.find("bad track file"), std::string::npos);
    error.clear();
    EXPECT_TRUE(TrackLayout::FromJson(R"({"centerLine": {"points": [[0,0],[1,1]]}})", error).centerLine.empty());
    EXPECT_NE(error.find("at least 8"), std::string::npos);
    error.clear();
    TrackLayout::FromFile("/nonexistent/track.json", error);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(TrackLayout, BuiltRoadCarriesWheelsAndWallsStopThem) {
    engine::EngineFixture fx;
    TrackLayout t = Stadium();
    content::BuiltTrack built = content::BuildTrack(fx.scene(), t);
    fx.Step();
    ASSERT_EQ(built.waypoints->count(), 14);
    Vector3 onRoad = t.spawnPoints[0].position;
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(onRoad + Vector3{0, 5, 0}, Vector3::down(), hit, 20));
    EXPECT_NEAR(hit.point.y, 0, 1e-3);
    // across the road a ray meets the wall at the edge
    Vector3 across = Vector3{t.spawnPoints[0].rotation * Vector3::right()};
    ASSERT_TRUE(engine::Physics::Raycast(t.finishLine.position + Vector3{0, 1, 0}, across, hit, 100));
    EXPECT_NEAR(hit.distance, t.width / 2, 0.5f);
}

}  // namespace
