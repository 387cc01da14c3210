/*
 * Adds up match records into one row per truck and one set of figures for the whole batch, then
 * renders them as JSON or as text. From does the arithmetic: it gathers totals by row name and
 * lists of per-match values, turns the totals into averages, sorts the rows and takes the medians.
 * ToJson and Text only read the finished table, so both show the same numbers.
 */
#include "tools/gravelmaw-sim/BalanceTable.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// Takes a copy, so sorting leaves the caller's list alone. {5, 1, 3} gives 3 and {4, 1, 3, 2}
// gives 2.5, the mean of the middle two. An empty list gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Keeps the player's truck apart from a bot of the same name. The sort in From looks for this
// suffix, so the two must change together.
std::string RowName(const TruckRecord& t) { return t.player ? t.truck + " (player)" : t.truck; }

// Running sums of one truck's row.
struct Sums {
    // Its kills, deaths, damage and pickups hold totals until From divides them by the races.
    TruckBalance row;
    double place = 0, time = 0, gap = 0, behind = 0;
    int timed = 0;
};

std::string Format(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

}  // namespace

BalanceTable BalanceTable::From(const std::vector<MatchRecord>& records) {
    std::map<std::string, Sums> sums;
    std::vector<double> lengths, margins, spreads, lastGaps;
    BalanceTable table;
    for (const MatchRecord& m : records) {
        ++table.matches.matches;
        lengths.push_back(m.length);
        if (m.margin) margins.push_back(*m.margin);
        std::vector<double> finishes;
        bool botsDone = true, stuck = false;
        double lastGap = 0;
        for (const TruckRecord& t : m.trucks) {
            // The first mention of a name creates a zeroed entry. Two bots sharing a name in one
            // match both add to the same row, so races counts entries and can exceed the number of
            // matches.
            Sums& s = sums[RowName(t)];
            s.row.truck = RowName(t);
            ++s.row.races;
            s.row.wins += t.place == 1;
            s.row.finished += t.finished;
            s.row.eliminated += t.eliminated;
            s.place += t.place;
            // A truck may have no time, so timed counts those that do and is the divisor of the
            // mean; dividing by races would pull it towards 0.
            if (t.time) {
                s.time += *t.time;
                ++s.timed;
            }
            // Gaps get no counter of their own: the mean divides by the finished count.
            if (t.gap) s.gap += *t.gap;
            if (t.behind) {
                s.behind += *t.behind;
                ++s.row.closedOn;
            }
            // Ends as the largest distance behind the winner, whichever field holds it: gaps of 0
            // and 2.5 and a behind of 7 leave 7.
            lastGap = std::max({lastGap, t.gap.value_or(0), t.behind.value_or(0)});
            s.row.kills += t.kills;
            s.row.deaths += t.deaths;
            s.row.damage += t.damage;
            s.row.pickups += t.pickups;
            s.row.stuck += t.stuck;
            s.row.stuckRaces += t.stuck > 0;
            // An elimination can carry a time too, so finished is tested before a time enters the
            // spread.
            if (t.finished && t.time) finishes.push_back(*t.time);
            // One bot still racing clears the flag. The player's truck is left out, and a match
            // without bots keeps it true.
            if (!t.player && !t.finished && !t.eliminated) botsDone = false;
            stuck = stuck || t.stuck > 0;
        }
        if (finishes.size() >= 2) spreads.push_back(*std::max_element(finishes.begin(), finishes.end()) -
                                                    *std::min_element(finishes.begin(), finishes.end()));
        // Reads the first truck of the record as the winner, so it relies on that order.
        if (!m.trucks.empty() && m.trucks.front().finished) lastGaps.push_back(lastGap);
        table.matches.allBotsDone += botsDone;
        table.matches.stuckMatches += stuck;
    }
    for (auto& [name, s] : sums) {
        TruckBalance row = s.row;
        const double races = std::max(row.races, 1);
        row.meanPlace = s.place / races;
        row.meanTime = s.timed ? s.time / s.timed : 0;
        row.meanGap = row.finished ? s.gap / row.finished : 0;
        row.meanBehind = row.closedOn ? s.behind / row.closedOn : 0;
        // 3 kills in 2 races become 1.5 here. stuck is not divided and stays a sum of seconds.
        row.kills /= races;
        row.deaths /= races;
        row.damage /= races;
        row.pickups /= races;
        table.trucks.push_back(row);
    }
    // the player's truck first (names ending in "(player)"), then the bots by name
    std::stable_sort(table.trucks.begin(), table.trucks.end(), [](const TruckBalance& a, const TruckBalance& b) {
        // The player flag is compared before the name, so "Scrapper (player)" comes ahead of
        // "Hauler".
        bool ap = a.truck.ends_with("(player)"), bp = b.truck.ends_with("(player)");
        return ap != bp ? ap : a.truck < b.truck;
    });
    MatchBalance& mb = table.matches;
    double total = 0;
    for (double l : lengths) total += l;
    mb.meanLength = lengths.empty() ? 0 : total / static_cast<double>(lengths.size());
    mb.medianLength = Median(lengths);
    // Margins, spreads and last gaps exist for some matches only, so each median is stored with
    // the size of its list.
    mb.medianMargin = Median(margins);
    mb.withMargin = static_cast<int>(margins.size());
    mb.medianSpread = Median(spreads);
    mb.withSpread = static_cast<int>(spreads.size());
    mb.medianLastGap = Median(lastGaps);
    mb.withLastGap = static_cast<int>(lastGaps.size());
    return table;
}

// nlohmann::json sorts object keys by name, so the order written here does not show in the output;
// the rows array does keep the table's order.
nlohmann::json BalanceTable::ToJson() const {
    nlohmann::json rows = nlohmann::json::array();
    for (const TruckBalance& t : trucks)
        rows.push_back({{"truck", t.truck},       {"races", t.races},         {"wins", t.wins},
                        {"winShare", t.winShare()}, {"meanPlace", t.meanPlace}, {"finished", t.finished},
                        {"eliminated", t.eliminated}, {"meanTime", t.meanTime}, {"meanGap", t.meanGap},
                        {"meanBehind", t.meanBehind}, {"closedOn", t.closedOn},
                        {"kills", t.kills},       {"deaths", t.deaths},       {"damage", t.damage},
                        {"pickups", t.pickups},   {"stuck", t.stuck},         {"stuckRaces", t.stuckRaces}});
    const MatchBalance& m = matches;
    return {{"trucks", rows},
            {"matches",
             {{"matches", m.matches},
              {"meanLength", m.meanLength},
              {"medianLength", m.medianLength},
              {"medianMargin", m.medianMargin},
              {"withMargin", m.withMargin},
              {"medianSpread", m.medianSpread},
              {"withSpread", m.withSpread},
              {"medianLastGap", m.medianLastGap},
              {"withLastGap", m.withLastGap},
              {"allBotsDone", m.allBotsDone},
              {"stuckMatches", m.stuckMatches}}}};
}

std::string BalanceTable::Text() const {
    std::string out;
    // Holds one line at a time. The column widths are minimums, so a name over 22 characters
    // shifts its row, and snprintf stops at 255 characters.
    char line[256];
    // These widths have to match the row format below, or the headings drift off their columns.
    std::snprintf(line, sizeof line, "%-22s %5s %5s %6s %6s %5s %5s %8s %7s %8s %6s %6s %7s %7s %8s\n", "truck",
                  "races", "wins", "win %", "place", "fin", "elim", "time s", "gap s", "behind s", "kills", "deaths", "damage", "pickups",
                  "stuck s");
    out += line;
    for (const TruckBalance& t : trucks) {
        std::snprintf(line, sizeof line, "%-22s %5d %5d %6.1f %6.2f %5d %5d %8.1f %7.2f %8.2f %6.2f %6.2f %7.0f %7.2f %8.1f\n",
                      t.truck.c_str(), t.races, t.wins, 100 * t.winShare(), t.meanPlace, t.finished, t.eliminated,
                      t.meanTime, t.meanGap, t.meanBehind, t.kills, t.deaths, t.damage, t.pickups, t.stuck);
        out += line;
    }
    // The counts in brackets tell how many matches stand behind a median; a count of 0 means the
    // median is just the 0 of an empty list.
    const MatchBalance& m = matches;
    out += "matches: " + std::to_string(m.matches) + ", length " + Format("%.1f", m.meanLength) + " s mean, " +
           Format("%.1f", m.medianLength) + " s median; margin " + Format("%.2f", m.medianMargin) + " s median (" +
           std::to_string(m.withMargin) + " with two finishers); first to last finisher " +
           Format("%.2f", m.medianSpread) + " s median (" + std::to_string(m.withSpread) + "); winner to last truck " +
           Format("%.2f", m.medianLastGap) + " s median (" + std::to_string(m.withLastGap) +
           ", trucks still racing when the race closed counted by how far behind they were)\n";
    out += "every bot finished or was eliminated in " + std::to_string(m.allBotsDone) + " of " +
           std::to_string(m.matches) + "; a truck stood stuck in " + std::to_string(m.stuckMatches) + "\n";
    return out;
}
