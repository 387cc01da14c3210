#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// What happened in one match, truck by truck: what a headless run prints at its end (the
// "record" lines) and writes with --record FILE, and what the simulation tool adds up.
struct TruckRecord {
    std::string name;   // as the results show it
    std::string truck;  // the truck's template ("Hauler", "Scrapper", ...)
    bool player = false;  // the local player's truck (the autopilot drove it)
    int place = 0;        // 1 for the winner
    bool finished = false;
    bool eliminated = false;
    std::optional<double> time;  // seconds from the race start to its finish or elimination
    std::optional<double> gap;   // seconds behind the winner at the finish line
    // A truck still racing when the winner's finish closed the race: how many seconds behind it
    // was, the distance it still had to go at its own mean pace so far.
    std::optional<double> behind;
    int kills = 0;
    int deaths = 0;
    double damage = 0;  // dealt to other trucks
    int pickups = 0;
    double stuck = 0;  // seconds below 3 km/h in spells of more than 5 s, between start and finish

    nlohmann::json ToJson() const;
    static TruckRecord FromJson(const nlohmann::json& j);
    bool operator==(const TruckRecord&) const = default;
};

struct MatchRecord {
    std::string mode;   // as --mode names it
    std::string scene;  // the match scene
    std::optional<unsigned> seed;
    bool complete = false;  // the match reached its results
    double length = 0;      // seconds from the race start to the winner's finish (or the match's end)
    std::string winner;
    std::optional<double> margin;  // seconds between the first two at the finish line
    std::vector<TruckRecord> trucks;  // in the order of their places

    nlohmann::json ToJson() const;
    static MatchRecord FromJson(const nlohmann::json& j);
    // The lines a headless run prints: "record: ..." then one "record truck: ..." per truck.
    std::vector<std::string> Lines() const;
    bool operator==(const MatchRecord&) const = default;
};
