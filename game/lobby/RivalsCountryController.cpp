/*
 * Picks the table entry of the player's home country and gives it the bot names of its rivals,
 * which the line-up code then reads through countryData.
 */
#include "game/lobby/RivalsCountryController.h"

#include "engine/core/Debug.h"
#include "game/progress/PlayerDataController.h"

void RivalsCountryController::Start() {
    if (auto* save = PlayerDataController::Instance.get()) SetRivalCountry(save->playerData.countryCode);
}

void RivalsCountryController::SetRivalCountry(const std::string& countryCode) {
    // Reset first, so a country without an entry leaves countryData null instead of keeping the
    // previous choice.
    countryData.reset();
    for (auto& entry : rivalCountryDataList) {
        if (!entry || entry->countryCode != countryCode) continue;
        countryData = entry;
        // Selecting the same country again would otherwise collide with the names of the earlier
        // build.
        entry->rivalCountryBotNames.clear();
        entry->hasRivalCountryBotNames = true;
        for (const std::string& rival : entry->rivalsCountryCodes)
            for (auto& other : rivalCountryDataList) {
                // The search goes on after a match, so a second entry with the same code is
                // reported and the first one's names stay.
                if (!other || other->countryCode != rival) continue;
                // the table keeps one line per rival code
                if (!entry->rivalCountryBotNames.emplace(rival, RivalCountryData::SplitNames(other->countryBotNames)).second)
                    engine::Debug::LogError("rival table already holds " + rival);
            }
        return;
    }
}
