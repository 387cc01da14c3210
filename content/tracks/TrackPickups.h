#pragma once
#include <string>
#include <vector>

#include "content/tracks/TrackLayout.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace content {

// Where a track's pickups go: missile crates (the crate spawner's spawn points, refilled when
// taken), coins (once a match), nitro pads, and whether a taken crate comes back as a drop-in.
//
// A layout file may say so in two optional sections:
//   "pickups": { "missileCrates": [...], "coins": [...], "dropIns": true },
//   "nitroPads": [...]
// where each entry is {"at": metres along the centre line from the start line, "side": metres
// to the right of it} or {"position": [x, y, z]} in the file's coordinates (moved by its
// "offset" like the centre line). A list the file leaves out is spread along the centre line.
struct TrackPickups {
    std::vector<TrackLayout::Place> missileCrates;
    std::vector<TrackLayout::Place> coins;
    std::vector<TrackLayout::Place> nitroPads;
    bool dropIns = true;

    // Pickups for the stretch from `from` to `to` metres along the line (`to` < `from`: the
    // whole lap; entries given by distance outside the stretch are left out). On a malformed
    // section `error` says why and the defaults stand in.
    static TrackPickups FromJson(const TrackLayout& track, const std::string& layoutText, std::string& error,
                                 float from = 0, float to = -1);
    // Crates every 250 m or so (three to eight) across the road's lanes, rows of three coins
    // between them, and a nitro pad at the start of each of the straightest stretches (one
    // per 500 m, at most three); none close to the start and the finish.
    static TrackPickups Defaults(const TrackLayout& track, float from = 0, float to = -1);
};

// Puts a track's pickups into a scene under `parent`: the crate spawner with its spawn
// points (and drop-ins when the track uses them), the coins' placer, the nitro pads. The
// layout file is read for its sections; when it cannot be read the defaults are used (logged).
engine::GameObject* AddTrackPickups(engine::Scene& scene, const TrackLayout& track, const std::string& layoutFile,
                                    engine::Transform* parent = nullptr, float from = 0, float to = -1);
engine::GameObject* BuildTrackPickups(engine::Scene& scene, const TrackPickups& pickups, engine::Transform* parent = nullptr);

}  // namespace content
