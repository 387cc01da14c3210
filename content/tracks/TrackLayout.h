#pragma once
#include <string>
#include <vector>

#include "content/tracks/BrakeZonePlan.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace content {

// A closed track as the data file describes it: the centre line, the road width and walls,
// and the places a race scene needs (waypoints, bot lines, spawn grid, respawn points).
// Positions are world positions; the track is moved by `offset` so that the world origin,
// where wrecks wait to respawn, lies off the road.
struct TrackLayout {
    struct Place {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };

    std::string name;
    float width = 20;
    float wallHeight = 2;
    float wallThickness = 1;
    int laps = 1;
    std::vector<engine::Vector3> centerLine;  // closed loop, about every 4 m, driving order
    std::vector<engine::Vector3> waypoints;   // evenly spaced along the lap
    std::vector<std::vector<engine::Vector3>> botRoutes;
    std::vector<Place> spawnPoints;
    std::vector<Place> botStarts;
    std::vector<Place> respawnPoints;
    Place finishLine;  // where a lap starts and ends
    BrakeZonePlan::Settings brakeZones;  // where the bots slow down ("brakeZones")

    float lapLength() const;
    // Race length in waypoints passed (the match's MultiPlayerMAXRound).
    int raceLength() const { return laps * static_cast<int>(waypoints.size()); }
    // The road's direction at a point of the centre line.
    engine::Vector3 tangentAt(size_t centerIndex) const;

    // Reads a layout file; on a missing or malformed file `error` says why and the layout is
    // empty.
    static TrackLayout FromFile(const std::string& path, std::string& error);
    static TrackLayout FromJson(const std::string& text, std::string& error);
};

}  // namespace content
