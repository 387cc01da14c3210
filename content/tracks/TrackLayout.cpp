#include "content/tracks/TrackLayout.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace content {

namespace {
constexpr float kPi = 3.14159265358979f;
using engine::Quaternion;
using engine::Vector3;

// A stadium oval: straights along z at x = +-radius, bends round (0, +-straight/2); driven
// up the +x straight (heading +z) and round anticlockwise seen from above.
std::vector<Vector3> stadiumLine(float straight, float radius, float step) {
    std::vector<Vector3> pts;
    float half = straight / 2;
    auto straightRun = [&](float x, float z0, float z1) {
        int n = std::max(1, static_cast<int>(std::fabs(z1 - z0) / step));
        for (int i = 0; i < n; ++i) pts.push_back({x, 0, z0 + (z1 - z0) * static_cast<float>(i) / n});
    };
    auto bend = [&](float cz, float a0) {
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

std::vector<Vector3> polyLine(const nlohmann::json& points) {
    std::vector<Vector3> pts;
    for (const auto& p : points) pts.push_back({p.at(0).get<float>(), 0, p.at(1).get<float>()});
    return pts;
}

// Cumulative arc length of a closed loop, one entry per point plus the closing one.
std::vector<float> arcLengths(const std::vector<Vector3>& loop) {
    std::vector<float> s(loop.size() + 1, 0);
    for (size_t i = 0; i < loop.size(); ++i) s[i + 1] = s[i] + Vector3::Distance(loop[i], loop[(i + 1) % loop.size()]);
    return s;
}

// The point at arc length `at` (wrapped) of a closed loop.
Vector3 pointAt(const std::vector<Vector3>& loop, const std::vector<float>& s, float at) {
    float lap = s.back();
    at = std::fmod(at, lap);
    if (at < 0) at += lap;
    size_t i = 0;
    while (i + 1 < s.size() - 1 && s[i + 1] <= at) ++i;
    float seg = s[i + 1] - s[i];
    float t = seg > 0 ? (at - s[i]) / seg : 0;
    return Vector3::LerpUnclamped(loop[i], loop[(i + 1) % loop.size()], t);
}

Vector3 directionAt(const std::vector<Vector3>& loop, const std::vector<float>& s, float at) {
    Vector3 d = pointAt(loop, s, at + 1.0f) - pointAt(loop, s, at - 1.0f);
    return d.normalized();
}

// Right-hand side of a heading on the ground (x right, z forward).
Vector3 rightOf(const Vector3& heading) { return Vector3{heading.z, 0, -heading.x}.normalized(); }

TrackLayout::Place placeAt(const std::vector<Vector3>& loop, const std::vector<float>& s, float at, float side,
                           const Vector3& offset) {
    Vector3 dir = directionAt(loop, s, at);
    Vector3 p = pointAt(loop, s, at) + rightOf(dir) * side + offset;
    return {p, Quaternion::LookRotation(dir)};
}
}  // namespace

float TrackLayout::lapLength() const { return arcLengths(centerLine).back(); }

Vector3 TrackLayout::tangentAt(size_t i) const {
    if (centerLine.size() < 2) return Vector3::forward();
    const Vector3& a = centerLine[(i + centerLine.size() - 1) % centerLine.size()];
    const Vector3& b = centerLine[(i + 1) % centerLine.size()];
    return (b - a).normalized();
}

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
        auto j = nlohmann::json::parse(text);
        t.name = j.value("name", std::string("Track"));
        t.width = j.value("width", 20.0f);
        t.wallHeight = j.value("wallHeight", 2.0f);
        t.wallThickness = j.value("wallThickness", 1.0f);
        t.laps = j.value("laps", 1);
        Vector3 offset;
        if (j.contains("offset")) offset = {j["offset"].at(0).get<float>(), j["offset"].at(1).get<float>(), j["offset"].at(2).get<float>()};

        const auto& line = j.at("centerLine");
        std::vector<Vector3> loop;
        if (line.contains("stadium"))
            loop = stadiumLine(line["stadium"].at("straight").get<float>(), line["stadium"].at("radius").get<float>(), 4.0f);
        else
            loop = polyLine(line.at("points"));
        if (loop.size() < 8) {
            error = "a track needs a centre line of at least 8 points";
            return {};
        }
        auto s = arcLengths(loop);
        float lap = s.back();
        for (auto& p : loop) t.centerLine.push_back(p + offset);

        int perLap = j.value("waypointsPerLap", 10);
        if (perLap < 3) {
            error = "a track needs at least 3 waypoints a lap";
            return {};
        }
        // waypoint k lies (k + 1) spacings past the start line, so the last one is the line itself
        float spacing = lap / static_cast<float>(perLap);
        for (int k = 0; k < perLap; ++k) t.waypoints.push_back(pointAt(loop, s, spacing * static_cast<float>(k + 1)) + offset);

        for (const auto& side : j.value("botRouteOffsets", std::vector<float>{-4, 4})) {
            std::vector<Vector3> route;
            int n = std::max(12, static_cast<int>(lap / 10));
            for (int i = 1; i <= n; ++i) {
                float at = lap * static_cast<float>(i) / static_cast<float>(n);
                route.push_back(pointAt(loop, s, at) + rightOf(directionAt(loop, s, at)) * side + offset);
            }
            t.botRoutes.push_back(route);
        }

        const auto grid = j.value("spawnGrid", nlohmann::json::object());
        int rows = grid.value("rows", 2), cols = grid.value("columns", 2);
        float rowGap = grid.value("rowGap", 12.0f), colGap = grid.value("columnGap", 8.0f);
        float behind = grid.value("behindStart", 20.0f);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                float side = (static_cast<float>(c) - (cols - 1) / 2.0f) * colGap;
                t.spawnPoints.push_back(placeAt(loop, s, -behind - rowGap * static_cast<float>(r), side, offset));
            }
        int botStarts = j.value("botStarts", 2);
        for (int b = 0; b < botStarts; ++b) {
            float side = (static_cast<float>(b % cols) - (cols - 1) / 2.0f) * colGap;
            t.botStarts.push_back(placeAt(loop, s, -behind - rowGap * static_cast<float>(rows + b / cols), side, offset));
        }
        int respawns = j.value("respawnPoints", 4);
        for (int r = 0; r < respawns; ++r)
            t.respawnPoints.push_back(placeAt(loop, s, lap * (static_cast<float>(r) + 0.5f) / respawns, 0, offset));
        t.finishLine = placeAt(loop, s, 0, 0, offset);
        t.brakeZones = BrakeZonePlan::Read(j.value("brakeZones", nlohmann::json::object()));
    } catch (const std::exception& e) {
        error = std::string("bad track file: ") + e.what();
        return {};
    }
    return t;
}

}  // namespace content
