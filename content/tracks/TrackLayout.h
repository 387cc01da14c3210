#pragma once
#include <string>
#include <vector>

#include "content/tracks/BrakeZonePlan.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace content {

// A closed track as the data file describes it: the centre line with its heights, the road's
// width and banking along it, the walls, and the places a race scene needs (waypoints, bot
// lines, spawn grid, respawn points). Positions are world positions; the track is moved by
// `offset` so that the world origin, where wrecks wait to respawn, lies off the road.
struct TrackLayout {
    struct Place {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };

    // What grows and stands beside the road (counts of each kind, placed off the road).
    struct Scenery {
        int trees = 0;
        int tyreStacks = 0;
        int grandstands = 0;
        int signs = 0;
        int seed = 1;
    };

    // The air and the ground of the scene.
    struct Look {
        engine::Color ground{0.33f, 0.45f, 0.22f, 1};
        engine::Color skyTop{0.23f, 0.45f, 0.78f, 1};
        engine::Color skyHorizon{0.75f, 0.84f, 0.92f, 1};
        engine::Color fog{0.72f, 0.78f, 0.84f, 1};
        float fogDensity = 0.002f;
        float sunPitch = 50, sunYaw = -30;  // degrees, the light's own heading
        engine::Color wallA{0.85f, 0.12f, 0.1f, 1}, wallB{0.92f, 0.92f, 0.9f, 1};
        engine::Color treeLeaves{0.18f, 0.42f, 0.16f, 1};
    };

    std::string name;
    float width = 20;  // the widest the road gets
    float wallHeight = 2;
    float wallThickness = 1;
    int laps = 1;
    std::vector<engine::Vector3> centerLine;  // closed loop, about every 4 m, driving order
    std::vector<float> widths;                // road width at each centre-line point
    std::vector<float> banks;                 // cross slope at each point, degrees; > 0 lifts the right edge
    std::vector<engine::Vector3> waypoints;   // evenly spaced along the lap
    std::vector<std::vector<engine::Vector3>> botRoutes;
    std::vector<Place> spawnPoints;
    std::vector<Place> botStarts;
    std::vector<Place> respawnPoints;
    Place finishLine;  // where a lap starts and ends
    Scenery scenery;
    Look look;
    bool closedArena = false;  // a bowl to fight in against the clock: no finish line
    BrakeZonePlan::Settings brakeZones;  // where the bots slow down ("brakeZones")
    // How hard the bots drive this track ("botPace"): their trucks' top speed and engine pull
    // and the sideways grip their drivers dare in the bends, as a share of the bot templates'.
    // The player's own truck gains on some tracks from its pads and its lighter build; here
    // the bots are given the pace to race it.
    float botPace = 1;

    float lapLength() const;
    // Race length in waypoints passed (the match's MultiPlayerMAXRound).
    int raceLength() const { return laps * static_cast<int>(waypoints.size()); }
    // The road's direction at a point of the centre line.
    engine::Vector3 tangentAt(size_t centerIndex) const;
    // Level to the right of the road's direction at a point, on the ground plane.
    engine::Vector3 rightAt(size_t centerIndex) const;
    float widthAt(size_t centerIndex) const;
    float bankAt(size_t centerIndex) const;
    // A point across the road surface: `side` metres right of the centre (negative: left),
    // following the bank, which lifts the outer edge and leaves the lower one at the centre
    // line's height.
    engine::Vector3 acrossAt(size_t centerIndex, float side) const;

    // The height of the road's surface at a point over the road, taken across the nearest
    // stretch (nearest in all three directions, so a place on the road under a bridge keeps
    // to the road beneath).
    float surfaceHeightAt(const engine::Vector3& point) const;

    // Reads a layout file; on a missing or malformed file `error` says why and the layout is
    // empty.
    static TrackLayout FromFile(const std::string& path, std::string& error);
    static TrackLayout FromJson(const std::string& text, std::string& error);
};

}  // namespace content
