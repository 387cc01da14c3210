/*
 * Turns a track's JSON text into a ready TrackLayout and answers questions about its road surface.
 * FromFile reads the text and hands it to FromJson, which first gets a closed centre line
 * (stadium, spline or listed points), then adds heights, widths and banks by share of the lap, and
 * last measures the finished line to place waypoints, bot routes, starts and respawns by arc
 * length. That order matters: the places are set with widthAt and acrossAt, so widths, banks and
 * centerLine must be filled before them. A failure gives an empty layout and a message in `error`.
 */
#include "content/tracks/TrackLayout.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace content {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kStep = 4.0f;  // metres between centre-line points
using engine::Color;
using engine::Quaternion;
using engine::Vector3;
using Json = nlohmann::json;

// A stadium oval: straights along z at x = +-radius, bends round (0, +-straight/2); driven
// up the +x straight (heading +z) and round anticlockwise seen from above.
std::vector<Vector3> stadiumLine(float straight, float radius, float step) {
    std::vector<Vector3> pts;
    float half = straight / 2;
    // Each run leaves out its own end point, because the next run or bend starts there; so no
    // point is doubled where two pieces meet.
    auto straightRun = [&](float x, float z0, float z1) {
        int n = std::max(1, static_cast<int>(std::fabs(z1 - z0) / step));
        for (int i = 0; i < n; ++i) pts.push_back({x, 0, z0 + (z1 - z0) * static_cast<float>(i) / n});
    };
    auto bend = [&](float cz, float a0) {
        // The division rounds down, so the spacing is `step` or a little more: radius 40 and step
        // 4 give 31 points about 4.05 m apart.
        int n = std::max(2, static_cast<int>(kPi * radius / step));
        for (int i = 0; i < n; ++i) {
            float a = a0 + kPi * static_cast<float>(i) / n;
            pts.push_back({radius * std::cos(a), 0, cz + radius * std::sin(a)});
        }
    };
    // start in the middle of the first straight, at the start line
    straightRun(radius, 0, half);
    bend(half, 0);
    straightRun(-radius, half, -half);
    bend(-half, kPi);
    straightRun(radius, -half, 0);
    return pts;
}

// [x, z] or [x, z, height]
Vector3 groundPoint(const Json& p) {
    return {p.at(0).get<float>(), p.size() > 2 ? p.at(2).get<float>() : 0.0f, p.at(1).get<float>()};
}

std::vector<Vector3> polyLine(const Json& points) {
    std::vector<Vector3> pts;
    for (const auto& p : points) pts.push_back(groundPoint(p));
    return pts;
}

// Cumulative arc length of a closed loop, one entry per point plus the closing one.
std::vector<float> arcLengths(const std::vector<Vector3>& loop) {
    std::vector<float> s(loop.size() + 1, 0);
    // The modulo adds the segment from the last point back to the first, so the last entry is the
    // length of the whole lap.
    for (size_t i = 0; i < loop.size(); ++i) s[i + 1] = s[i] + Vector3::Distance(loop[i], loop[(i + 1) % loop.size()]);
    return s;
}

// The point at arc length `at` (wrapped) of a closed loop.
Vector3 pointAt(const std::vector<Vector3>& loop, const std::vector<float>& s, float at) {
    float lap = s.back();
    at = std::fmod(at, lap);
    if (at < 0) at += lap;
    // upper_bound finds the first entry beyond `at`, so the segment starts one entry earlier. With
    // s = {0, 4, 8, 12}, at = -1 wraps to 11 and lands three quarters of the way from point 2 back
    // to point 0. The clamp keeps a value rounded up to exactly one lap in the last segment.
    size_t i = static_cast<size_t>(std::upper_bound(s.begin(), s.end(), at) - s.begin());
    i = std::clamp<size_t>(i, 1, loop.size()) - 1;
    float seg = s[i + 1] - s[i];
    float t = seg > 0 ? (at - s[i]) / seg : 0;
    return Vector3::LerpUnclamped(loop[i], loop[(i + 1) % loop.size()], t);
}

// A smooth closed curve through the control points (Catmull-Rom), sampled every `step` metres.
std::vector<Vector3> splineLine(const std::vector<Vector3>& ctrl, float step) {
    const size_t n = ctrl.size();
    std::vector<Vector3> dense;
    constexpr int kPerSegment = 32;
    for (size_t i = 0; i < n; ++i) {
        const Vector3 &p0 = ctrl[(i + n - 1) % n], &p1 = ctrl[i], &p2 = ctrl[(i + 1) % n], &p3 = ctrl[(i + 2) % n];
        // k stops short of t = 1, where the curve reaches p2, since the next segment begins with
        // that point.
        for (int k = 0; k < kPerSegment; ++k) {
            float t = static_cast<float>(k) / kPerSegment, t2 = t * t, t3 = t2 * t;
            dense.push_back((p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f);
        }
    }
    // Equal steps of t are not equal distances, so the dense curve is measured and sampled again
    // by arc length. A 402 m curve at step 4 gives 100 points 4.02 m apart; the floor of 8 matches
    // the least that FromJson accepts.
    auto s = arcLengths(dense);
    int count = std::max(8, static_cast<int>(s.back() / step));
    std::vector<Vector3> out;
    for (int i = 0; i < count; ++i) out.push_back(pointAt(dense, s, s.back() * static_cast<float>(i) / count));
    return out;
}

// A value along the lap from keys [[share of the lap, value], ...], eased between keys and
// wrapping round from the last key to the first.
float profileAt(const std::vector<std::pair<float, float>>& keys, float share, float fallback) {
    if (keys.empty()) return fallback;
    if (keys.size() == 1) return keys[0].second;
    // `next` becomes the first key beyond `share`; the key before it starts the interval. Before
    // the first key or past the last, the modulo pairs the last key with the first.
    size_t next = 0;
    while (next < keys.size() && keys[next].first <= share) ++next;
    const auto& a = keys[(next + keys.size() - 1) % keys.size()];
    const auto& b = keys[next % keys.size()];
    float span = b.first - a.first, into = share - a.first;
    // An interval across the start line comes out negative and is lengthened by one lap. Keys
    // (0.2, 0) and (0.8, 6) at share 0.9 give span 0.4 and into 0.1, so t is 0.25, eased to about
    // 0.16, and the value is about 5.06.
    if (span <= 0) span += 1;
    if (into < 0) into += 1;
    float t = std::clamp(into / span, 0.0f, 1.0f);
    t = t * t * (3 - 2 * t);
    return a.second + (b.second - a.second) * t;
}

std::vector<std::pair<float, float>> profileKeys(const Json& j, const char* key) {
    std::vector<std::pair<float, float>> keys;
    if (!j.contains(key)) return keys;
    for (const auto& k : j.at(key)) keys.emplace_back(k.at(0).get<float>(), k.at(1).get<float>());
    // profileAt scans for the first key beyond a share, so the keys must be in ascending order.
    // Two keys at one share make a step, and as pairs also sort by value it goes from the lower
    // value to the higher.
    std::sort(keys.begin(), keys.end());
    return keys;
}

Color colour(const Json& j, const char* key, Color fallback) {
    if (!j.contains(key)) return fallback;
    const auto& c = j.at(key);
    // Alpha is fixed at 1, whatever else the array holds; fewer than three numbers throw, which
    // FromJson reports.
    return {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(), 1};
}

TrackLayout::Look readLook(const Json& j) {
    // Every fallback is the struct's own default, so a section changes only the entries it names.
    TrackLayout::Look look;
    look.ground = colour(j, "ground", look.ground);
    look.skyTop = colour(j, "skyTop", look.skyTop);
    look.skyHorizon = colour(j, "skyHorizon", look.skyHorizon);
    look.fog = colour(j, "fog", look.fog);
    look.fogDensity = j.value("fogDensity", look.fogDensity);
    look.sunPitch = j.value("sunPitch", look.sunPitch);
    look.sunYaw = j.value("sunYaw", look.sunYaw);
    look.wallA = colour(j, "wallA", look.wallA);
    look.wallB = colour(j, "wallB", look.wallB);
    look.treeLeaves = colour(j, "treeLeaves", look.treeLeaves);
    return look;
}

TrackLayout::Scenery readScenery(const Json& j) {
    TrackLayout::Scenery s;
    s.trees = j.value("trees", 0);
    s.tyreStacks = j.value("tyreStacks", 0);
    s.grandstands = j.value("grandstands", 0);
    s.signs = j.value("signs", 0);
    s.seed = j.value("seed", 1);
    return s;
}

std::vector<Vector3> readCentreLine(const Json& line) {
    if (line.contains("stadium"))
        return stadiumLine(line["stadium"].at("straight").get<float>(), line["stadium"].at("radius").get<float>(), kStep);
    if (line.contains("spline")) {
        std::vector<Vector3> ctrl = polyLine(line.at("spline"));
        // Too few control points for a spline are passed on as they are, and FromJson then turns
        // them down for having fewer than 8 points.
        return ctrl.size() < 4 ? ctrl : splineLine(ctrl, kStep);
    }
    return polyLine(line.at("points"));
}
}  // namespace

// Measures the whole line on each call, so keep the result when it is needed in a loop. An empty
// line gives 0.
float TrackLayout::lapLength() const { return arcLengths(centerLine).back(); }

Vector3 TrackLayout::tangentAt(size_t i) const {
    if (centerLine.size() < 2) return Vector3::forward();
    // The direction runs from the previous point to the next one, wrapping at the ends, which
    // evens out the corner at the point itself.
    const Vector3& a = centerLine[(i + centerLine.size() - 1) % centerLine.size()];
    const Vector3& b = centerLine[(i + 1) % centerLine.size()];
    return (b - a).normalized();
}

Vector3 TrackLayout::rightAt(size_t i) const {
    Vector3 t = tangentAt(i);
    // Heading +z gives +x as right. Leaving out the slope's y and normalizing again keeps the
    // vector level and one metre long on a climb.
    return Vector3{t.z, 0, -t.x}.normalized();
}

float TrackLayout::widthAt(size_t i) const { return i < widths.size() ? widths[i] : width; }
float TrackLayout::bankAt(size_t i) const { return i < banks.size() ? banks[i] : 0.0f; }

Vector3 TrackLayout::acrossAt(size_t i, float side) const {
    // a banked road turns about its lower edge, so no part of it sinks below the centre line's
    // height (and into the ground beside it)
    const float b = bankAt(i) * kPi / 180, half = widthAt(i) / 2;
    // With width 20 and a bank of 30 degrees the raise is 5 m: side -10 stays at the centre line's
    // height, side 0 stands 5 m above it and side 10 stands 10 m above it.
    return centerLine[i] + rightAt(i) * (side * std::cos(b)) + Vector3{0, side * std::sin(b) + half * std::fabs(std::sin(b)), 0};
}

float TrackLayout::surfaceHeightAt(const Vector3& p) const {
    // With no road to measure, the point's own height comes back, so a caller taking the higher of
    // the two changes nothing.
    if (centerLine.empty()) return p.y;
    size_t best = 0;
    float nearest = std::numeric_limits<float>::max();
    for (size_t i = 0; i < centerLine.size(); ++i) {
        float d = (centerLine[i] - p).sqrMagnitude();
        if (d < nearest) nearest = d, best = i;
    }
    const Vector3 r = rightAt(best);
    const float side = (p.x - centerLine[best].x) * r.x + (p.z - centerLine[best].z) * r.z;
    // A point beyond the road's edge gets the height of that edge instead of a bank carried on
    // past it.
    return acrossAt(best, std::clamp(side, -widthAt(best) / 2, widthAt(best) / 2)).y;
}

// `error` is written only on failure and never cleared, so pass in an empty string and test it
// afterwards.
TrackLayout TrackLayout::FromFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open track file " + path;
        return {};
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return FromJson(ss.str(), error);
}

TrackLayout TrackLayout::FromJson(const std::string& text, std::string& error) {
    TrackLayout t;
    try {
        auto j = Json::parse(text);
        t.name = j.value("name", std::string("Track"));
        t.wallHeight = j.value("wallHeight", 2.0f);
        t.wallThickness = j.value("wallThickness", 1.0f);
        t.laps = j.value("laps", 1);
        t.closedArena = j.value("closedArena", false);
        t.botPace = j.value("botPace", 1.0f);
        // The isfinite test is needed because a NaN would pass both comparisons.
        if (!std::isfinite(t.botPace) || t.botPace < 0.5f || t.botPace > 2.0f) {
            error = "botPace must lie between 0.5 and 2";
            return {};
        }
        if (j.contains("look")) t.look = readLook(j.at("look"));
        if (j.contains("scenery")) t.scenery = readScenery(j.at("scenery"));
        Vector3 offset;
        if (j.contains("offset")) offset = {j["offset"].at(0).get<float>(), j["offset"].at(1).get<float>(), j["offset"].at(2).get<float>()};

        std::vector<Vector3> loop = readCentreLine(j.at("centerLine"));
        if (loop.size() < 8) {
            error = "a track needs a centre line of at least 8 points";
            return {};
        }
        const float nominal = j.value("width", 20.0f);
        const auto heights = profileKeys(j, "elevation"), widthKeys = profileKeys(j, "widths"), bankKeys = profileKeys(j, "banking");
        {
            // Shares are measured before the elevation is added, so raising a hill does not shift
            // the places of the other keys.
            auto flat = arcLengths(loop);
            for (size_t i = 0; i < loop.size(); ++i) {
                float share = flat[i] / flat.back();
                loop[i].y += profileAt(heights, share, 0);
                t.widths.push_back(profileAt(widthKeys, share, nominal));
                t.banks.push_back(profileAt(bankKeys, share, 0));
            }
        }
        t.width = *std::max_element(t.widths.begin(), t.widths.end());
        if (*std::min_element(t.widths.begin(), t.widths.end()) < 8) {
            error = "a road narrower than 8 m leaves no room to pass";
            return {};
        }
        // Measured again because the heights have lengthened the line. Moving all points by the
        // same offset keeps the distances, so `s` fits centerLine as well as `loop`.
        auto s = arcLengths(loop);
        const float lap = s.back();
        for (auto& p : loop) t.centerLine.push_back(p + offset);

        // a place `side` metres across the road at arc length `at`, on the surface, facing on
        auto placeAt = [&](float at, float side) {
            Vector3 dir = (pointAt(t.centerLine, s, at + 1.0f) - pointAt(t.centerLine, s, at - 1.0f)).normalized();
            // The double fmod brings a place behind the start onto the lap: -20 on a 400 m lap
            // becomes 380. The min below guards against rounding up to a full lap.
            float wrapped = std::fmod(std::fmod(at, lap) + lap, lap);
            size_t i = std::min(loop.size() - 1, static_cast<size_t>(std::upper_bound(s.begin(), s.end(), wrapped) - s.begin()) - 1);
            // Places keep 2.5 m from the road's edge, so a 20 m road allows 7.5 m to either side.
            // The 8 m minimum checked above leaves at least 1.5 m, which keeps the clamp's bounds
            // in order.
            float limit = t.widthAt(i) / 2 - 2.5f;
            side = std::clamp(side, -limit, limit);
            Vector3 across = t.acrossAt(i, side) - t.centerLine[i];
            return Place{pointAt(t.centerLine, s, at) + across, Quaternion::LookRotation(dir)};
        };

        int perLap = j.value("waypointsPerLap", 10);
        if (perLap < 3) {
            error = "a track needs at least 3 waypoints a lap";
            return {};
        }
        // waypoint k lies (k + 1) spacings past the start line, so the last one is the line itself
        float spacing = lap / static_cast<float>(perLap);
        // On a 400 m lap with 10 waypoints they lie at 40, 80 and so on to 400, which pointAt
        // wraps to 0.
        for (int k = 0; k < perLap; ++k) t.waypoints.push_back(pointAt(t.centerLine, s, spacing * static_cast<float>(k + 1)));

        for (const auto& side : j.value("botRouteOffsets", std::vector<float>{-4, 4})) {
            std::vector<Vector3> route;
            // About one point every 10 m, with at least 12 on a short lap; like the waypoints,
            // each route ends at the start line.
            int n = std::max(12, static_cast<int>(lap / 10));
            for (int i = 1; i <= n; ++i) route.push_back(placeAt(lap * static_cast<float>(i) / static_cast<float>(n), side).position);
            t.botRoutes.push_back(route);
        }

        const auto grid = j.value("spawnGrid", Json::object());
        int rows = grid.value("rows", 2), cols = grid.value("columns", 2);
        float rowGap = grid.value("rowGap", 12.0f), colGap = grid.value("columnGap", 8.0f);
        float behind = grid.value("behindStart", 20.0f);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // Columns are centred on the road: two with a gap of 8 stand at -4 and 4, three at
                // -8, 0 and 8, before placeAt limits them to the road.
                float side = (static_cast<float>(c) - (cols - 1) / 2.0f) * colGap;
                t.spawnPoints.push_back(placeAt(-behind - rowGap * static_cast<float>(r), side));
            }
        int botStarts = j.value("botStarts", 2);
        for (int b = 0; b < botStarts; ++b) {
            float side = (static_cast<float>(b % cols) - (cols - 1) / 2.0f) * colGap;
            // Bots line up in the same columns behind the last grid row. With the default grid,
            // bots 0 and 1 fill the row 44 m behind the line.
            t.botStarts.push_back(placeAt(-behind - rowGap * static_cast<float>(rows + b / cols), side));
        }
        int respawns = j.value("respawnPoints", 4);
        auto sides = j.value("respawnSides", std::vector<float>{0});
        // An empty list would make the modulo below divide by zero, so it counts as the centre of
        // the road.
        if (sides.empty()) sides = {0};
        for (int r = 0; r < respawns; ++r)
            t.respawnPoints.push_back(placeAt(lap * (static_cast<float>(r) + 0.5f) / respawns, sides[static_cast<size_t>(r) % sides.size()]));
        t.finishLine = placeAt(0, 0);
        t.brakeZones = BrakeZonePlan::Read(j.value("brakeZones", Json::object()));
    } catch (const std::exception& e) {
        // Missing keys, wrong types and broken JSON all end here, and the half-filled layout is
        // dropped.
        error = std::string("bad track file: ") + e.what();
        return {};
    }
    return t;
}

}  // namespace content
