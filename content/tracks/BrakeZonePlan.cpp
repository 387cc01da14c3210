#include "content/tracks/BrakeZonePlan.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "content/tracks/TrackArcs.h"

namespace content {

namespace {

using engine::Vector3;
constexpr float kPi = 3.14159265358979f;

float number(const nlohmann::json& j, const char* key, float fallback, float lowest, bool lowestAllowed) {
    if (!j.contains(key)) return fallback;
    const nlohmann::json& v = j.at(key);
    if (!v.is_number()) throw std::runtime_error(std::string("brakeZones: ") + key + " must be a number");
    const float f = v.get<float>();
    if (!std::isfinite(f) || f < lowest || (!lowestAllowed && f == lowest))
        throw std::runtime_error(std::string("brakeZones: ") + key + " is out of range");
    return f;
}

void refuseUnknown(const nlohmann::json& j, std::initializer_list<const char*> known, const char* what) {
    for (const auto& item : j.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || item.key() == k;
        if (!ok) throw std::runtime_error(std::string("brakeZones: unknown key \"") + item.key() + "\" in " + what);
    }
}

BrakeZonePlan::Span readSpan(const nlohmann::json& z) {
    if (!z.is_object()) throw std::runtime_error("brakeZones: each zone must be an object");
    refuseUnknown(z, {"from", "to", "targetSpeed"}, "a zone");
    if (!z.contains("from") || !z.contains("to")) throw std::runtime_error("brakeZones: a zone needs from and to");
    BrakeZonePlan::Span s;
    s.from = number(z, "from", 0, -1e6f, true);
    s.to = number(z, "to", 0, -1e6f, true);
    s.targetSpeed = number(z, "targetSpeed", 50, 0, false);
    if (s.to <= s.from) throw std::runtime_error("brakeZones: a zone must end after it begins");
    return s;
}

float wrapAngle(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a < -kPi) a += 2 * kPi;
    return a;
}

// Zones that run into each other (a bend that eases and tightens again, the run-in of the
// next bend) become one, at the slower speed; the walk's last zone may reach past the lap's
// end into the first.
std::vector<BrakeZonePlan::Span> mergeOverlapping(std::vector<BrakeZonePlan::Span> spans, float lap) {
    std::vector<BrakeZonePlan::Span> merged;
    auto join = [](BrakeZonePlan::Span& into, const BrakeZonePlan::Span& s, float shift) {
        into.to = std::max(into.to, s.to + shift);
        into.targetSpeed = std::min(into.targetSpeed, s.targetSpeed);
    };
    for (const auto& s : spans) {
        if (!merged.empty() && s.from <= merged.back().to)
            join(merged.back(), s, 0);
        else
            merged.push_back(s);
    }
    if (merged.size() > 1 && merged.back().to >= merged.front().from + lap) {
        join(merged.back(), merged.front(), lap);
        merged.erase(merged.begin());
    }
    return merged;
}

}  // namespace

float BrakeZonePlan::CornerSpeedKmh(float radius, float cornerGrip) { return std::sqrt(cornerGrip * radius) * 3.6f; }

BrakeZonePlan::Settings BrakeZonePlan::Read(const nlohmann::json& j) {
    if (!j.is_object()) throw std::runtime_error("brakeZones must be an object");
    refuseUnknown(j, {"cornerGrip", "sharpBelowKmh", "leadIn", "zones"}, "brakeZones");
    Settings s;
    s.cornerGrip = number(j, "cornerGrip", s.cornerGrip, 0, false);
    s.sharpBelowKmh = number(j, "sharpBelowKmh", s.sharpBelowKmh, 0, false);
    s.leadIn = number(j, "leadIn", s.leadIn, 0, true);
    if (j.contains("zones")) {
        if (!j.at("zones").is_array()) throw std::runtime_error("brakeZones: zones must be a list");
        s.zones.emplace();
        for (const auto& z : j.at("zones")) s.zones->push_back(readSpan(z));
    }
    return s;
}

std::vector<BrakeZonePlan::Span> BrakeZonePlan::Plan(const std::vector<Vector3>& centerLine, const Settings& settings) {
    if (settings.zones) return *settings.zones;
    std::vector<Span> spans;
    if (centerLine.size() < 3) return spans;
    // The line looked at every `step` metres: the road's heading there.
    const TrackArcs arcs(centerLine);
    const int n = std::max(8, static_cast<int>(arcs.lap() / kStep));
    const float step = arcs.lap() / static_cast<float>(n);
    std::vector<float> heading(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const Vector3 d = arcs.directionAt(step * static_cast<float>(k));
        heading[static_cast<size_t>(k)] = std::atan2(d.x, d.z);
    }
    const int half = std::max(1, static_cast<int>(std::lround(kWindow / step / 2)));
    // The corner speed at each point, from the turn over the window around it.
    std::vector<float> speed(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const float turn = std::fabs(wrapAngle(heading[static_cast<size_t>((k + half) % n)] -
                                               heading[static_cast<size_t>((k - half + n) % n)]));
        const float radius = turn > 1e-4f ? step * static_cast<float>(2 * half) / turn : 1e9f;
        speed[static_cast<size_t>(k)] = CornerSpeedKmh(radius, settings.cornerGrip);
    }
    auto sharp = [&](int k) { return speed[static_cast<size_t>((k % n + n) % n)] < settings.sharpBelowKmh; };
    // Start the walk on a point that is not sharp, so no bend is cut in two at the start line.
    int first = 0;
    while (first < n && sharp(first)) ++first;
    if (first == n)  // bends all the way round
        return {{0, step * static_cast<float>(n),
                 std::max(kSlowestZone, std::floor(*std::min_element(speed.begin(), speed.end())))}};
    for (int k = first; k < first + n;) {
        if (!sharp(k)) {
            ++k;
            continue;
        }
        int end = k;
        float slowest = 1e9f;
        for (; sharp(end) && end < first + n; ++end) slowest = std::min(slowest, speed[static_cast<size_t>(end % n)]);
        // The window spreads a tight bend by up to half its length each way; the zone gives
        // part of that back at the exit, so the trucks speed up out of the bend.
        const float from = step * static_cast<float>(k) - settings.leadIn;
        const float to = std::max(step * static_cast<float>(end) - kWindow / 4, from + settings.leadIn + step);
        spans.push_back({from, to, std::max(kSlowestZone, std::floor(slowest))});
        k = end;
    }
    return mergeOverlapping(std::move(spans), step * static_cast<float>(n));
}

}  // namespace content
