#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackLayout.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/testing/EngineFixture.h"
#include "kits/vehicle/WaypointsContainer.h"
#include "tests/content/ShippedLayout.h"

using content::TrackLayout;
using engine::Vector3;

namespace {

TrackLayout Stadium() { return content_testing::ShippedLayout("stadium.json"); }
TrackLayout Load(const std::string& file) { return content_testing::ShippedLayout(file); }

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

float Lowest(const std::vector<float>& v) { return *std::min_element(v.begin(), v.end()); }
float Highest(const std::vector<float>& v) { return *std::max_element(v.begin(), v.end()); }
std::vector<float> Heights(const TrackLayout& t) {
    std::vector<float> h;
    for (const Vector3& p : t.centerLine) h.push_back(p.y);
    return h;
}

// How far the nearest road edge is from a point on the ground (negative: on the road).
float FromTheRoad(const TrackLayout& t, const Vector3& p) {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < t.centerLine.size(); ++i)
        best = std::min(best, std::hypot(p.x - t.centerLine[i].x, p.z - t.centerLine[i].z) - t.widthAt(i) / 2);
    return best;
}

// A crest: a point higher than the road for 120 m on either side, the road falling away by
// at least 2 m both ways.
bool HasCrest(const TrackLayout& t) {
    const size_t n = t.centerLine.size(), reach = 30;
    for (size_t i = 0; i < n; ++i) {
        const float here = t.centerLine[i].y;
        float ahead = here, behind = here;
        bool top = true;
        for (size_t k = 1; k <= reach && top; ++k) {
            ahead = std::min(ahead, t.centerLine[(i + k) % n].y);
            behind = std::min(behind, t.centerLine[(i + n - k) % n].y);
            top = t.centerLine[(i + k) % n].y <= here && t.centerLine[(i + n - k) % n].y <= here;
        }
        if (top && here - ahead > 2 && here - behind > 2) return true;
    }
    return false;
}

// Every track file: a closed road the trucks can race on, with the world origin, where wrecks
// wait to respawn, well off it.
TEST(TrackLayout, EveryTrackFileGivesARaceableRoadAwayFromTheOrigin) {
    for (const char* file : {"stadium.json", "green.json", "mobile.json", "canyon.json", "docks.json", "summit.json",
                             "demolition.json", "quarry.json", "harbour.json"}) {
        SCOPED_TRACE(file);
        TrackLayout t = Load(file);
        ASSERT_GE(t.centerLine.size(), 8u);
        ASSERT_EQ(t.widths.size(), t.centerLine.size());
        ASSERT_EQ(t.banks.size(), t.centerLine.size());
        for (size_t i = 0; i < t.centerLine.size(); ++i)
            ASSERT_LT(Vector3::Distance(t.centerLine[i], t.centerLine[(i + 1) % t.centerLine.size()]), 6.0f) << "a gap at " << i;
        EXPECT_GT(FromTheRoad(t, Vector3::zero()), 100.0f);
        EXPECT_EQ(t.spawnPoints.size(), 4u);
        EXPECT_GE(t.respawnPoints.size(), 4u);
        EXPECT_EQ(t.botRoutes.size(), 2u);
        for (auto& p : t.spawnPoints) EXPECT_LT(FromTheRoad(t, p.position), -2.0f);
        for (auto& p : t.botStarts) EXPECT_LT(FromTheRoad(t, p.position), -2.0f);
        for (auto& p : t.respawnPoints) EXPECT_LT(FromTheRoad(t, p.position), -2.0f);
        for (auto& r : t.botRoutes)
            for (auto& p : r) EXPECT_LT(FromTheRoad(t, p), -2.0f);
        // the places stand on the road's surface, wherever it is raised or banked
        for (auto& p : t.spawnPoints) EXPECT_NEAR(p.position.y, t.centerLine[0].y, 1.0f);
    }
}

// The race tracks are different drives: their own length, and each climbs, narrows, banks or
// crosses itself somewhere; between them they have hills, a crest, banked bends and a bridge.
TEST(TrackLayout, RaceTracksDifferInLengthShapeHeightAndWidth) {
    struct Expect {
        const char* file;
        bool bridge;
    };
    const Expect tracks[] = {{"stadium.json", false}, {"green.json", false}, {"mobile.json", false},
                             {"canyon.json", true},   {"docks.json", false}, {"summit.json", false}};
    std::vector<float> laps;
    int crests = 0, banked = 0, hilly = 0, narrowing = 0;
    for (const Expect& e : tracks) {
        SCOPED_TRACE(e.file);
        TrackLayout t = Load(e.file);
        for (float other : laps) EXPECT_GT(std::fabs(t.lapLength() - other), 40.0f) << "two tracks of the same length";
        laps.push_back(t.lapLength());
        const std::vector<bool> over = content::PassesOverRoad(t);
        EXPECT_EQ(std::count(over.begin(), over.end(), true) > 0, e.bridge);
        crests += HasCrest(t);
        banked += Highest(t.banks) > 4 || Lowest(t.banks) < -4;
        hilly += Highest(Heights(t)) - Lowest(Heights(t)) > 4;
        narrowing += Highest(t.widths) - Lowest(t.widths) > 3;
        // no edge of the road dips into the ground, banked or not
        for (size_t i = 0; i < t.centerLine.size(); ++i)
            for (float side : {-1.0f, 1.0f}) ASSERT_GE(t.acrossAt(i, side * t.widthAt(i) / 2).y, -0.01f) << "at " << i;
        // the start is level, so the grid stands still before the lights
        EXPECT_LT(std::fabs(t.centerLine[0].y - t.spawnPoints.back().position.y), 0.5f);
    }
    EXPECT_GE(crests, 2);
    EXPECT_GE(banked, 3);
    EXPECT_GE(hilly, 3);
    EXPECT_GE(narrowing, 4);
}

TEST(TrackLayout, HeightWidthAndBankProfilesFollowTheirKeysRoundTheLap) {
    std::string error;
    // a square of 400 m sides, smoothed: heights rise to 6 m half way and come back down
    TrackLayout t = TrackLayout::FromJson(R"({
        "width": 20, "widths": [[0.0, 20], [0.5, 12]], "elevation": [[0.0, 0], [0.5, 6]],
        "banking": [[0.25, 0], [0.5, 8], [0.75, 0]],
        "centerLine": {"spline": [[0, 0], [0, 100], [-100, 100], [-100, 0]]}})", error);
    ASSERT_EQ(error, "");
    const size_t n = t.centerLine.size(), half = n / 2;
    EXPECT_NEAR(t.centerLine[0].y, 0, 0.05f);
    EXPECT_NEAR(t.centerLine[half].y, 6, 0.3f);
    EXPECT_NEAR(t.widthAt(0), 20, 0.05f);
    EXPECT_NEAR(t.widthAt(half), 12, 0.3f);
    EXPECT_EQ(t.width, 20.0f) << "the widest the road gets";
    EXPECT_NEAR(t.bankAt(half), 8, 0.3f);
    EXPECT_NEAR(t.bankAt(n / 8), 0, 0.05f);
    // banked: the right edge stands higher by half the width times the bank's sine
    const float rise = t.acrossAt(half, t.widthAt(half) / 2).y - t.acrossAt(half, -t.widthAt(half) / 2).y;
    EXPECT_NEAR(rise, t.widthAt(half) * std::sin(8 * 3.14159f / 180), 0.2f);
    // a smooth closed curve: no corner between neighbouring stretches
    for (size_t i = 0; i < n; ++i) EXPECT_GT(Vector3::Dot(t.tangentAt(i), t.tangentAt((i + 1) % n)), 0.98f) << i;

    EXPECT_TRUE(TrackLayout::FromJson(R"({"widths": [[0.0, 6]], "centerLine": {"spline": [[0, 0], [0, 100], [-100, 100], [-100, 0]]}})",
                                      error).centerLine.empty());
    EXPECT_NE(error.find("narrower"), std::string::npos);
}

// The bridge: a ray down where the road crosses itself meets the deck and, nine metres lower,
// the road beneath; a truck on the lower road passes under without touching anything.
TEST(TrackLayout, TheCanyonBridgeCarriesTheRoadOverItself) {
    engine::EngineFixture fx;
    TrackLayout t = Load("canyon.json");
    content::BuiltTrack built = content::BuildTrack(fx.scene(), t);
    fx.Step();
    // where the two centre lines cross: the nearest pair of a high and a low point
    const std::vector<bool> over = content::PassesOverRoad(t);
    ASSERT_NE(std::count(over.begin(), over.end(), true), 0);
    Vector3 crossing;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < over.size(); ++i)
        for (size_t j = 0; over[i] && j < over.size(); ++j) {
            const Vector3 &a = t.centerLine[i], &b = t.centerLine[j];
            float d = std::hypot(a.x - b.x, a.z - b.z);
            if (a.y - b.y > 4 && d < best) best = d, crossing = (a + b) * 0.5f;
        }
    // from above the deck first, then from under it down to the road below
    std::vector<float> roads;
    engine::RaycastHit hit;
    for (float from : {30.0f, -1.0f}) {
        Vector3 start = crossing + Vector3{0, from, 0};
        if (!roads.empty()) start.y = roads.back() + from;
        if (engine::Physics::Raycast(start, Vector3::down(), hit, 60) && hit.collider && &hit.collider->gameObject() == built.road)
            roads.push_back(hit.point.y);
    }
    ASSERT_EQ(roads.size(), 2u) << "the deck and the road under it";
    std::sort(roads.begin(), roads.end());
    EXPECT_GT(roads[1] - roads[0], 6.0f);
    // nothing in the way a truck's height over the lower road
    Vector3 below{crossing.x, roads[0] + 0.5f, crossing.z};
    EXPECT_FALSE(engine::Physics::Raycast(below, Vector3::up(), hit, 4.5f)) << hit.collider->gameObject().name;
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

// How hard the bots drive a track: the templates' own pace unless the file says otherwise, and
// never a pace that stops them or doubles them.
TEST(TrackLayout, BotPaceIsTheFilesOrTheTemplatesAndStaysInRange) {
    std::string error;
    const std::string points = R"("centerLine": {"stadium": {"straight": 100, "radius": 40}})";
    EXPECT_FLOAT_EQ(TrackLayout::FromJson("{" + points + "}", error).botPace, 1.0f);
    EXPECT_EQ(error, "");
    EXPECT_FLOAT_EQ(TrackLayout::FromJson(R"({"botPace": 1.3, )" + points + "}", error).botPace, 1.3f);
    EXPECT_EQ(error, "");
    for (const char* bad : {"0.2", "2.5", "\"fast\""}) {
        SCOPED_TRACE(bad);
        error.clear();
        EXPECT_TRUE(TrackLayout::FromJson(std::string(R"({"botPace": )") + bad + ", " + points + "}", error).centerLine.empty());
        EXPECT_NE(error, "");
    }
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
