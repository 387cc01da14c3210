/*
 * Decides where a track's missile crates, coins and nitro pads go and builds the objects for them.
 * AddTrackPickups reads the layout file; FromJson starts from Defaults and replaces just the lists
 * the file gives, while an unreadable or malformed file leaves the defaults in place. Distances
 * along the line become places through TrackArcs. Before BuildTrackPickups runs, places below the
 * road's surface are raised to it, so a caller that builds directly must pass finished heights.
 */
#include "content/tracks/TrackPickups.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "content/templates/PickupTemplates.h"
#include "content/tracks/TrackArcs.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/pickups/CrateSpawner.h"
#include "game/pickups/PickupPlacer.h"

namespace content {

namespace {
using engine::GameObject;
using engine::Vector3;
using Place = TrackLayout::Place;

// The stretch pickups are spread over, in metres along the line: clear of the grid behind the
// start line and of the start itself on a full lap; clear of a run's start and finish.
struct Stretch {
    float begin = 0, end = 0;
    // Margins can leave `end` before `begin` on a short run; that counts as length 0, and Defaults
    // then places nothing.
    float length() const { return std::max(0.0f, end - begin); }
};

// The default arguments, 0 and -1, mean the whole lap by way of the first test.
bool wholeLap(const TrackArcs& arcs, float from, float to) { return to < from || to - from >= arcs.lap(); }

Stretch usable(const TrackArcs& arcs, float from, float to) {
    // A 1000 m lap gives the stretch from 40 to 920, a run from 100 to 400 the one from 130 to
    // 380.
    if (wholeLap(arcs, from, to)) return {40, arcs.lap() - 80};
    return {from + 30, to - 20};
}

// Whether a distance along the line lies on the stretch from `from` to `to` (wrapping round).
bool onRun(const TrackArcs& arcs, float at, float from, float to) {
    if (wholeLap(arcs, from, to)) return true;
    const float lap = arcs.lap();
    // Measured from the run's start, so a run may cross the start line: on a 1000 m lap, 50 lies
    // 150 m into the run from 900 to 1100 and counts as on it.
    float rel = std::fmod(at - from, lap);
    if (rel < 0) rel += lap;
    return rel <= to - from;
}

int clampedCount(float length, float every, int least, int most) {
    // Rounds to the nearest count before limiting it: 880 m at one per 250 m is 3.52, so 4, while
    // 300 m still gets the least of 3.
    return std::clamp(static_cast<int>(std::lround(length / every)), least, most);
}

std::vector<Place> defaultCrates(const TrackArcs& arcs, const Stretch& s, float width) {
    // One crate stands in the middle of each of n equal parts. A stretch from 40 to 920 has four,
    // at 150, 370, 590 and 810. Defaults repeats this formula for the pads, so change both
    // together.
    const int n = clampedCount(s.length(), 250, 3, 8);
    const float lanes[3] = {0, -width / 4, width / 4};
    std::vector<Place> out;
    for (int i = 0; i < n; ++i)
        out.push_back(arcs.placeAt(s.begin + s.length() * (static_cast<float>(i) + 0.5f) / static_cast<float>(n), lanes[i % 3]));
    return out;
}

std::vector<Place> defaultCoins(const TrackArcs& arcs, const Stretch& s, float width) {
    const int groups = clampedCount(s.length(), 250, 3, 8);
    // The lanes come in another order than the crates', so a coin row never shares a lane with the
    // crate of the same number.
    const float lanes[3] = {width / 4, 0, -width / 4};
    std::vector<Place> out;
    for (int g = 0; g < groups; ++g) {
        // Rows sit near the end of each part, away from the crates in the middle. The 8 m taken
        // off keeps the row's last coin, 5 m further on, 3 m inside the stretch: the first row of
        // a stretch from 40 to 920 is centred on 252.
        const float centre = s.begin + s.length() * static_cast<float>(g + 1) / static_cast<float>(groups) - 8;
        for (float along : {-5.0f, 0.0f, 5.0f}) out.push_back(arcs.placeAt(centre + along, lanes[g % 3]));
    }
    return out;
}

// Pads where the road runs straightest for the next 60 m, spread apart, clear of the crates.
std::vector<Place> defaultPads(const TrackArcs& arcs, const Stretch& s, const std::vector<float>& crateArcs) {
    const int n = std::clamp(static_cast<int>(s.length() / 500), 1, 3);
    // The least distance between two pads: 1600 m allows three pads at least 400 m apart.
    const float apart = s.length() / static_cast<float>(n + 1);
    struct Candidate {
        float at, turn;
    };
    std::vector<Candidate> candidates;
    // Tries a spot every 10 m, as long as the 60 m ahead of it still fit on the stretch.
    for (float at = s.begin; at + 60 <= s.end; at += 10) {
        bool nearCrate = std::any_of(crateArcs.begin(), crateArcs.end(), [&](float c) { return std::fabs(c - at) < 15; });
        if (!nearCrate) candidates.push_back({at, arcs.turnBetween(at, at + 60)});
    }
    // The stable sort keeps driving order among equally straight spots, so the earliest wins and
    // the result is the same on each run.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.turn < b.turn; });
    std::vector<float> chosen;
    // Takes the straightest spots first and skips those too near a chosen one, so fewer than n
    // pads may come out.
    for (const Candidate& c : candidates) {
        if (static_cast<int>(chosen.size()) == n) break;
        if (std::all_of(chosen.begin(), chosen.end(), [&](float at) { return std::fabs(at - c.at) >= apart; }))
            chosen.push_back(c.at);
    }
    // Back from order of straightness to driving order.
    std::sort(chosen.begin(), chosen.end());
    std::vector<Place> out;
    for (float at : chosen) out.push_back(arcs.placeAt(at, 0));
    return out;
}

Vector3 vec3(const nlohmann::json& a) { return {a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>()}; }

// One list of places from the file; entries by distance off the run are left out.
std::vector<Place> placesFrom(const nlohmann::json& list, const TrackArcs& arcs, const Vector3& offset, float from, float to) {
    std::vector<Place> out;
    for (const auto& entry : list) {
        if (entry.contains("position")) {
            // An entry by position is kept whether or not it lies on the run. It gets no turn, as
            // it has no distance to take the road's direction from.
            out.push_back({vec3(entry.at("position")) + offset, engine::Quaternion::identity()});
            continue;
        }
        const float at = entry.at("at").get<float>();
        if (onRun(arcs, at, from, to)) out.push_back(arcs.placeAt(at, entry.value("side", 0.0f)));
    }
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    // A missing file and an empty one both give an empty text, which AddTrackPickups treats as
    // unreadable.
    if (!in) return {};
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

GameObject* placeObject(engine::Scene& scene, const std::string& name, const Place& at, engine::Transform* parent) {
    GameObject* o = scene.CreateGameObject(name, parent);
    o->transform().SetPositionAndRotation(at.position, at.rotation);
    return o;
}
}  // namespace

TrackPickups TrackPickups::Defaults(const TrackLayout& track, float from, float to) {
    TrackPickups out;
    if (track.centerLine.size() < 2) return out;
    TrackArcs arcs(track.centerLine);
    const Stretch s = usable(arcs, from, to);
    if (s.length() <= 0) return out;
    out.missileCrates = defaultCrates(arcs, s, track.width);
    out.coins = defaultCoins(arcs, s, track.width);
    const int crates = static_cast<int>(out.missileCrates.size());
    // A Place holds no distance along the line, so the crates' distances are worked out again for
    // defaultPads to keep clear of.
    std::vector<float> crateArcs;
    for (int i = 0; i < crates; ++i)
        crateArcs.push_back(s.begin + s.length() * (static_cast<float>(i) + 0.5f) / static_cast<float>(crates));
    out.nitroPads = defaultPads(arcs, s, crateArcs);
    return out;
}

TrackPickups TrackPickups::FromJson(const TrackLayout& track, const std::string& layoutText, std::string& error,
                                    float from, float to) {
    // Starting from the defaults means a list the file leaves out keeps them, while an empty list
    // in the file removes that kind altogether.
    TrackPickups out = Defaults(track, from, to);
    try {
        const auto j = nlohmann::json::parse(layoutText);
        const Vector3 offset = j.contains("offset") ? vec3(j["offset"]) : Vector3::zero();
        TrackArcs arcs(track.centerLine);
        if (j.contains("pickups")) {
            const auto& section = j.at("pickups");
            if (section.contains("missileCrates")) out.missileCrates = placesFrom(section["missileCrates"], arcs, offset, from, to);
            if (section.contains("coins")) out.coins = placesFrom(section["coins"], arcs, offset, from, to);
            out.dropIns = section.value("dropIns", out.dropIns);
        }
        if (j.contains("nitroPads")) out.nitroPads = placesFrom(j["nitroPads"], arcs, offset, from, to);
    } catch (const std::exception& e) {
        error = std::string("bad pickups in the track file: ") + e.what();
        // Built afresh, because `out` may already hold some of the file's lists.
        return Defaults(track, from, to);
    }
    return out;
}

GameObject* BuildTrackPickups(engine::Scene& scene, const TrackPickups& pickups, engine::Transform* parent) {
    GameObject* root = scene.CreateGameObject("Pickups", parent);

    GameObject* cratesObj = scene.CreateGameObject("CrateSpawner", &root->transform());
    auto* crates = cratesObj->AddComponent<CrateSpawner>();
    crates->m_PowerupsToSpawn = {{kMissileCrateName, kMissileCrate, 1}};
    // Without drop-ins the spawner's template stays as the component set it.
    if (pickups.dropIns) crates->m_DropInTemplate = kMissileDropIn;
    // Crates and coins get only marker objects here, which their components refer to; the nitro
    // pads below are built at once.
    for (size_t i = 0; i < pickups.missileCrates.size(); ++i)
        crates->powerSpawnPoints.push_back(engine::Ref<GameObject>(
            placeObject(scene, "CrateSpawnPoint" + std::to_string(i), pickups.missileCrates[i], &cratesObj->transform())));

    GameObject* coinsObj = scene.CreateGameObject("Coins", &root->transform());
    auto* coins = coinsObj->AddComponent<PickupPlacer>();
    coins->pickupTemplate = kCoinPickup;
    for (size_t i = 0; i < pickups.coins.size(); ++i)
        coins->places.push_back(engine::Ref<GameObject>(
            placeObject(scene, "CoinPlace" + std::to_string(i), pickups.coins[i], &coinsObj->transform())));

    GameObject* padsObj = scene.CreateGameObject("NitroPads", &root->transform());
    for (const Place& at : pickups.nitroPads)
        BuildNitroPad(scene, &padsObj->transform())->transform().SetPositionAndRotation(at.position, at.rotation);
    return root;
}

GameObject* AddTrackPickups(engine::Scene& scene, const TrackLayout& track, const std::string& layoutFile,
                            engine::Transform* parent, float from, float to) {
    const std::string text = readFile(layoutFile);
    std::string error;
    TrackPickups pickups = text.empty() ? TrackPickups::Defaults(track, from, to)
                                        : TrackPickups::FromJson(track, text, error, from, to);
    if (text.empty()) engine::Debug::LogWarning("cannot read " + layoutFile + " for its pickups: placing the usual ones");
    // FromJson has already fallen back to the defaults when this is set, so the track still gets
    // its pickups.
    if (!error.empty()) engine::Debug::LogError(error + " (placing the usual ones)");
    // on a banked bend the road's surface stands above its centre line: nothing under it
    for (auto* list : {&pickups.missileCrates, &pickups.coins, &pickups.nitroPads})
        for (TrackLayout::Place& p : *list) p.position.y = std::max(p.position.y, track.surfaceHeightAt(p.position));
    // The heights above are only ever raised, so a place the file puts higher than the road stays
    // there.
    return BuildTrackPickups(scene, pickups, parent);
}

}  // namespace content
