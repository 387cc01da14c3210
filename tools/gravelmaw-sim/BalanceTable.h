#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/gravelmaw/MatchRecord.h"

// The balance of a batch of matches: per truck (the player's, and each bot template) and per
// match, added up from the matches' records.
struct TruckBalance {
    std::string truck;  // "Hauler (player)", "Scrapper", ...
    int races = 0, wins = 0, finished = 0, eliminated = 0;
    double meanPlace = 0;
    double meanTime = 0;  // finish or elimination, over the races that had one
    double meanGap = 0;   // behind the winner, over its finishes
    double meanBehind = 0;  // behind the winner when the race closed on it, over those races
    int closedOn = 0;       // races that closed before it finished
    double kills = 0, deaths = 0, damage = 0, pickups = 0;  // per race
    double stuck = 0;     // seconds in all
    int stuckRaces = 0;

    double winShare() const { return races ? static_cast<double>(wins) / races : 0; }
};

struct MatchBalance {
    int matches = 0;
    double meanLength = 0, medianLength = 0;
    double medianMargin = 0;  // over the matches where the first two finished
    int withMargin = 0;
    // Seconds from the first to the last finisher, over matches with two finishers or more.
    double medianSpread = 0;
    int withSpread = 0;
    // Seconds from the winner to the last truck, finished or not (a truck the race closed on
    // counts with how far behind it was), over the matches the winner finished.
    double medianLastGap = 0;
    int withLastGap = 0;
    int allBotsDone = 0;   // matches where every bot finished or was eliminated
    int stuckMatches = 0;  // matches where a truck stood stuck
};

struct BalanceTable {
    std::vector<TruckBalance> trucks;  // the player's truck first, then the bots by name
    MatchBalance matches;

    static BalanceTable From(const std::vector<MatchRecord>& records);
    nlohmann::json ToJson() const;
    // The table as text, one row per truck and the match figures under it.
    std::string Text() const;
};
