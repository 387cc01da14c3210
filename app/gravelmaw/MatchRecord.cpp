/*
 * Turns match records into JSON and back, and into the text lines printed for them. The
 * MatchRecord methods call the TruckRecord ones for each truck, so a key written on one side has
 * to be read under the same name on the other. Empty optionals travel as null and come back empty.
 * Reading repairs nothing: a required key that is absent, or holds text where a number belongs,
 * makes nlohmann::json throw out of FromJson.
 */
#include "app/gravelmaw/MatchRecord.h"

#include <cstdio>

namespace {

nlohmann::json Optional(const std::optional<double>& v) { return v ? nlohmann::json(*v) : nlohmann::json(nullptr); }

// An absent key reads like null, so a record without "time", "gap", "behind" or "margin" still
// loads.
std::optional<double> OptionalAt(const nlohmann::json& j, const char* key) {
    if (!j.contains(key) || j.at(key).is_null()) return std::nullopt;
    return j.at(key).get<double>();
}

std::string Seconds(const std::optional<double>& v) {
    if (!v) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", *v);
    return buf;
}

// The format must take exactly one double; a result longer than 31 characters is cut to fit the
// buffer.
std::string Fixed(double v, const char* format) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

}  // namespace

nlohmann::json TruckRecord::ToJson() const {
    return {{"name", name},          {"truck", truck},      {"player", player},  {"place", place},
            {"finished", finished},  {"eliminated", eliminated}, {"time", Optional(time)}, {"gap", Optional(gap)},
            {"behind", Optional(behind)},
            {"kills", kills},        {"deaths", deaths},    {"damage", damage},  {"pickups", pickups},
            {"stuck", stuck}};
}

TruckRecord TruckRecord::FromJson(const nlohmann::json& j) {
    TruckRecord t;
    t.name = j.at("name").get<std::string>();
    t.truck = j.at("truck").get<std::string>();
    t.player = j.at("player").get<bool>();
    t.place = j.at("place").get<int>();
    t.finished = j.at("finished").get<bool>();
    t.eliminated = j.at("eliminated").get<bool>();
    t.time = OptionalAt(j, "time");
    t.gap = OptionalAt(j, "gap");
    t.behind = OptionalAt(j, "behind");
    t.kills = j.at("kills").get<int>();
    t.deaths = j.at("deaths").get<int>();
    t.damage = j.at("damage").get<double>();
    t.pickups = j.at("pickups").get<int>();
    t.stuck = j.at("stuck").get<double>();
    return t;
}

nlohmann::json MatchRecord::ToJson() const {
    nlohmann::json trucksJson = nlohmann::json::array();
    for (const TruckRecord& t : trucks) trucksJson.push_back(t.ToJson());
    return {{"mode", mode},
            {"scene", scene},
            {"seed", seed ? nlohmann::json(*seed) : nlohmann::json(nullptr)},
            {"complete", complete},
            {"length", length},
            {"winner", winner},
            {"margin", Optional(margin)},
            {"trucks", trucksJson}};
}

MatchRecord MatchRecord::FromJson(const nlohmann::json& j) {
    MatchRecord m;
    m.mode = j.at("mode").get<std::string>();
    m.scene = j.at("scene").get<std::string>();
    // The seed's key has to be present even for a match without a seed, because at() throws on an
    // absent one; only its value may be null.
    if (!j.at("seed").is_null()) m.seed = j.at("seed").get<unsigned>();
    m.complete = j.at("complete").get<bool>();
    m.length = j.at("length").get<double>();
    m.winner = j.at("winner").get<std::string>();
    m.margin = OptionalAt(j, "margin");
    for (const auto& t : j.at("trucks")) m.trucks.push_back(TruckRecord::FromJson(t));
    return m;
}

std::vector<std::string> MatchRecord::Lines() const {
    std::vector<std::string> lines;
    lines.push_back("record: " + mode + " on " + scene + ", seed " + (seed ? std::to_string(*seed) : "-") +
                    (complete ? "" : ", not complete") + ", length " + Seconds(length) + ", winner " +
                    (winner.empty() ? "-" : winner) + ", margin " + Seconds(margin));
    for (const TruckRecord& t : trucks) {
        // Finished is asked first, so it wins if both flags are set. A time of 83.456 prints as
        // "finished 83.46 s", an empty one as "finished -".
        std::string outcome = t.finished ? "finished " + Seconds(t.time) : t.eliminated ? "eliminated " + Seconds(t.time) : "did not finish";
        // The place comes from the record and not from the position in the vector. Damage is
        // rounded to a whole number: 149.6 shows as 150.
        lines.push_back("record truck: " + std::to_string(t.place) + ". " + t.name + " (" + t.truck + ", " +
                        (t.player ? "player" : "bot") + "): " + outcome + ", gap " + Seconds(t.gap) +
                        (t.behind ? ", behind " + Seconds(t.behind) : "") + ", kills " +
                        std::to_string(t.kills) + ", deaths " + std::to_string(t.deaths) + ", damage " +
                        Fixed(t.damage, "%.0f") + ", pickups " + std::to_string(t.pickups) + ", stuck " +
                        Fixed(t.stuck, "%.1f") + " s");
    }
    return lines;
}
