#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/tracks/BrakeZonePlan.h"
#include "content/tracks/TrackArcs.h"
#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackLayout.h"
#include "engine/testing/EngineFixture.h"
#include "game/presentation/AIBrakeZone.h"
#include "game/presentation/AIBrakeZonesContainer.h"
#include "kits/minimap/MiniMapOutline.h"
#include "kits/vehicle/AIController.h"
#include "kits/vehicle/WaypointsContainer.h"
#include "tests/content/ShippedLayout.h"
#include "tests/kits/vehicle/TruckScene.h"

using content::BrakeZonePlan;
using content::TrackLayout;
using engine::Vector3;

namespace {

TrackLayout Layout(const std::string& file) { return content_testing::ShippedLayout(file); }

// A closed loop of straights joined by round corners of the given radii, a point every 2 m,
// driven anticlockwise from the middle of the first straight.
std::vector<Vector3> Loop(float straight, const std::vector<float>& radii) {
    std::vector<Vector3> pts;
    Vector3 at{0, 0, 0}, heading{0, 0, 1};
    auto forward = [&](float metres) {
        for (float s = 0; s < metres; s += 2) pts.push_back(at), at = at + heading * 2;
    };
    const float turn = 2 * 3.14159265f / static_cast<float>(radii.size());
    forward(straight / 2);
    for (size_t c = 0; c < radii.size(); ++c) {
        const int steps = std::max(2, static_cast<int>(radii[c] * turn / 2));
        for (int i = 0; i < steps; ++i) {
            pts.push_back(at);
            const float a = turn / static_cast<float>(steps);
            heading = Vector3{heading.x * std::cos(a) - heading.z * std::sin(a), 0,
                              heading.x * std::sin(a) + heading.z * std::cos(a)};
            at = at + heading * (radii[c] * a);
        }
        forward(c + 1 == radii.size() ? straight / 2 : straight);
    }
    return pts;
}

bool Covers(const BrakeZonePlan::Span& s, float at, float lap) {
    for (float shift : {-lap, 0.0f, lap})
        if (at + shift >= s.from && at + shift <= s.to) return true;
    return false;
}

TEST(BrakeZones, EveryShippedTrackBrakesForItsBendsAndNotOnItsStraights) {
    struct Case {
        const char* file;
        size_t bends;
        float slowest, fastest;   // km/h of its zones
        std::vector<float> straights;  // metres along the lap that lie on straights
    };
    // stadium: two bends of 80 m; quarry: four corners of 45 m; harbour: three corners of 53 m
    // or more, the start in one of them (a corner that eases and tightens again is one zone)
    const Case cases[] = {{"stadium.json", 2, 83, 86, {0, 651}},
                          {"quarry.json", 4, 60, 64, {0, 361}},
                          {"harbour.json", 3, 66, 70, {120, 470, 780}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TrackLayout t = Layout(c.file);
        auto zones = BrakeZonePlan::Plan(t.centerLine, t.brakeZones);
        ASSERT_EQ(zones.size(), c.bends);
        for (const auto& z : zones) {
            EXPECT_GE(z.targetSpeed, c.slowest);
            EXPECT_LE(z.targetSpeed, c.fastest);
            EXPECT_GT(z.to - z.from, 80) << "a bend and its run-in";
            for (float at : c.straights) EXPECT_FALSE(Covers(z, at, t.lapLength())) << at;
        }
    }
}

TEST(BrakeZones, TighterBendsAreSlowerAndGentleOnesGetNoZone) {
    // Rounded rectangles with two tight corners and two gentle ones of 200 m.
    float previous = 0;
    for (float radius : {20.0f, 35.0f, 60.0f}) {
        SCOPED_TRACE(radius);
        const auto zones = BrakeZonePlan::Plan(Loop(120, {radius, 200, radius, 200}), {});
        ASSERT_EQ(zones.size(), 2u) << "the 200 m bends are taken at full speed";
        for (const auto& z : zones) EXPECT_NEAR(z.targetSpeed, BrakeZonePlan::CornerSpeedKmh(radius, BrakeZonePlan::Settings{}.cornerGrip), 3);
        EXPECT_GT(zones[0].targetSpeed, previous);
        previous = zones[0].targetSpeed;
        // the zone's run-in begins 20 m before the corner; it ends where the corner does
        const float corner = 60, length = radius * 3.14159265f / 2;
        EXPECT_NEAR(zones[0].from, corner - 20, 10);
        EXPECT_NEAR(zones[0].to, corner + length, 10);
    }
}

TEST(BrakeZones, ALayoutCanTuneOrListItsZones) {
    TrackLayout stadium = Layout("stadium.json");
    auto read = [](const char* text) { return BrakeZonePlan::Read(nlohmann::json::parse(text)); };
    EXPECT_TRUE(BrakeZonePlan::Plan(stadium.centerLine, read(R"({"sharpBelowKmh": 70})")).empty())
        << "80 m bends are not sharp for trucks slowing only below 70 km/h";
    EXPECT_EQ(BrakeZonePlan::Plan(stadium.centerLine, read(R"({"cornerGrip": 3})"))[0].targetSpeed,
              std::floor(BrakeZonePlan::CornerSpeedKmh(80, 3)));
    EXPECT_TRUE(BrakeZonePlan::Plan(stadium.centerLine, read(R"({"zones": []})")).empty());
    auto listed = BrakeZonePlan::Plan(stadium.centerLine, read(R"({"zones": [{"from": 150, "to": 200, "targetSpeed": 40}]})"));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].from, 150);
    EXPECT_EQ(listed[0].to, 200);
    EXPECT_EQ(listed[0].targetSpeed, 40);
}

TEST(BrakeZones, BadBrakeZoneSettingsMakeTheTrackFileBad) {
    const char* cases[][2] = {
        {R"("brakeZones": 3)", "must be an object"},
        {R"("brakeZones": {"leadin": 5})", "unknown key \"leadin\""},
        {R"("brakeZones": {"cornerGrip": -1})", "cornerGrip is out of range"},
        {R"("brakeZones": {"sharpBelowKmh": "fast"})", "must be a number"},
        {R"("brakeZones": {"zones": [{"from": 50, "to": 40}]})", "end after it begins"},
        {R"("brakeZones": {"zones": [{"from": 5, "to": 40, "targetSpeed": 0}]})", "targetSpeed is out of range"},
        {R"("brakeZones": {"zones": [{"to": 40}]})", "needs from and to"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c[0]);
        std::string error;
        const std::string text = std::string(R"({"centerLine": {"stadium": {"straight": 100, "radius": 30}}, )") + c[0] + "}";
        EXPECT_TRUE(TrackLayout::FromJson(text, error).centerLine.empty());
        EXPECT_NE(error.find("bad track file"), std::string::npos) << error;
        EXPECT_NE(error.find(c[1]), std::string::npos) << error;
    }
}

TEST(BrakeZones, TheBuiltTrackHoldsItsZonesWhereTheBotsAskForThem) {
    engine::EngineFixture fx;
    TrackLayout t = Layout("quarry.json");
    content::BuiltTrack built = content::BuildTrack(fx.scene(), t);
    fx.Step();
    auto* zones = fx.scene().FindObjectOfType<AIBrakeZonesContainer>();
    ASSERT_TRUE(zones);
    ASSERT_FALSE(zones->brakeZones.empty());
    const auto plan = BrakeZonePlan::Plan(t.centerLine, t.brakeZones);
    const float lap = t.lapLength();
    const content::TrackArcs arcs(t.centerLine);
    // Along the whole lap, a position on the road is in a zone exactly where the plan says,
    // at the plan's speed; across the road too.
    for (float at = 0; at < lap; at += 3) {
        const BrakeZonePlan::Span* span = nullptr;
        for (const auto& s : plan)
            if (Covers(s, at, lap)) span = &s;
        const Vector3 centre = arcs.pointAt(at);
        const Vector3 side = Vector3{arcs.directionAt(at).z, 0, -arcs.directionAt(at).x} * (t.width / 2 - 1);
        for (const Vector3& p : {centre, centre + side, centre - side}) {
            vehicle::BrakeZone* zone = zones->ZoneAt(p + Vector3{0, 1.5f, 0});
            // a little grace at the zones' ends, where square boxes meet a curved road
            bool nearEnd = false;
            for (const auto& s : plan) nearEnd = nearEnd || Covers({s.from - 2.5f, s.from + 2.5f, 0}, at, lap) ||
                                                 Covers({s.to - 2.5f, s.to + 2.5f, 0}, at, lap);
            if (nearEnd) continue;
            EXPECT_EQ(zone != nullptr, span != nullptr) << at << " m";
            if (zone && span) {
                EXPECT_EQ(zone->targetSpeed, span->targetSpeed);
            }
        }
    }
    // the minimap's outline is the centre line
    auto* outline = built.root->GetComponent<minimap::MiniMapOutline>();
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->points.size(), t.centerLine.size());
    EXPECT_EQ(outline->width, t.width);
}

// A bot lapping the quarry on the kit's AI driver, which finds the track's zones itself.
struct BotRun {
    int zonesEntered = 0;
    float worstExcess = -1e9f;  // km/h above the zone's speed, after 1.5 s inside
    float fastest = 0;          // km/h anywhere
};

BotRun LapTheQuarry(TrackLayout t, float seconds) {
    engine::EngineFixture fx;
    engine::Engine::get().setVirtualFrameSeconds(0.02);
    content::BuiltTrack built = content::BuildTrack(fx.scene(), t);
    const TrackLayout::Place& start = t.botStarts[0];
    vehicle::CarController* car = vehicle::testing::MakeTruck(fx.scene(), "Bot", start.position + Vector3{0, 0.3f, 0},
                                                               start.rotation.eulerAngles().y, 120, true);
    auto* ai = car->gameObject().GetComponent<vehicle::AIController>();
    ai->waypointsContainer = engine::Ref<vehicle::WaypointsContainer>(built.botRoutes[0]);
    BotRun run;
    float inZoneFor = 0;
    bool wasIn = false;
    for (int step = 0; step < static_cast<int>(seconds * 50); ++step) {
        fx.Step();
        const bool in = ai->inBrakeZone();
        if (in && !wasIn) ++run.zonesEntered;
        inZoneFor = in ? inZoneFor + 0.02f : 0;
        if (inZoneFor > 1.5f) run.worstExcess = std::max(run.worstExcess, car->forwardSpeed() - ai->brakeZoneSpeed);
        run.fastest = std::max(run.fastest, car->forwardSpeed());
        wasIn = in;
    }
    engine::Engine::get().setVirtualFrameSeconds(1.0 / 60.0);
    return run;
}

TEST(BrakeZones, ABotKeepsToTheZonesSpeed) {
    // Round the corners, where its own judgement would slow it about as much ...
    BotRun corners = LapTheQuarry(Layout("quarry.json"), 40);
    EXPECT_GE(corners.zonesEntered, 4) << "a lap of the quarry passes its four corners";
    EXPECT_LT(corners.worstExcess, 5);
    // ... and in a slow zone the layout puts on the back straight.
    TrackLayout slow = Layout("quarry.json");
    slow.brakeZones.zones = std::vector<BrakeZonePlan::Span>{{300, 360, 30}};
    BotRun straight = LapTheQuarry(slow, 30);
    EXPECT_EQ(straight.zonesEntered, 1);
    EXPECT_GT(straight.fastest, 60) << "free on the rest of the lap";
    EXPECT_LT(straight.worstExcess, 5);
}

}  // namespace
