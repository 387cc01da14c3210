#pragma once
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Vector3.h"

namespace content {

// Where the bots of a track brake: the stretches of the centre line before and through its
// sharp bends, each with the speed a truck can take the bend at. A bend is sharp where its
// radius, measured over a window of the centre line, gives a corner speed below
// `sharpBelowKmh` for a truck holding `cornerGrip` m/s^2 sideways. A layout file may tune
// this, or list its zones itself:
//   "brakeZones": { "cornerGrip": 7, "sharpBelowKmh": 100, "leadIn": 20,
//                   "zones": [ { "from": 120, "to": 185, "targetSpeed": 55 } ] }
// with `from` and `to` in metres along the lap from the start line (an empty list: none).
class BrakeZonePlan {
public:
    struct Span {
        // Metres along the lap from the start line; a zone across the start line begins below 0
        // or ends past the lap's length.
        float from = 0, to = 0;
        float targetSpeed = 50;  // km/h
    };
    struct Settings {
        float cornerGrip = 7;
        float sharpBelowKmh = 100;
        float leadIn = 20;                     // metres of braking run before a bend
        std::optional<std::vector<Span>> zones;  // given by the layout: no bends are looked for
    };

    // The settings of a layout's "brakeZones" object; throws std::runtime_error naming what is
    // wrong (unknown keys, values out of range).
    static Settings Read(const nlohmann::json& brakeZones);

    // The zones of a closed centre line (driving order, the start line first).
    static std::vector<Span> Plan(const std::vector<engine::Vector3>& centerLine, const Settings& settings);

    // The speed (km/h) a bend of this radius can be taken at.
    static float CornerSpeedKmh(float radius, float cornerGrip);

    static constexpr float kWindow = 20;  // metres of centre line a bend's radius is measured over
    static constexpr float kStep = 2;     // metres between the points the line is looked at
    static constexpr float kSlowestZone = 20;  // km/h: a zone never asks a truck to stop
};

}  // namespace content
