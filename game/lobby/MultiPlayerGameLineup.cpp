// The bot line-up of MultiPlayerGame: rivals of the player's country first, then roster names.
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/core/MultiPlayerGame.h"
#include "game/lobby/CountriesFlags.h"
#include "game/lobby/RivalsCountryController.h"

// Draws without replacement: the chosen name is erased from the caller's list, so two bots share a
// name only if the list holds it twice. An exhausted list gives an empty name.
std::string MultiPlayerGame::getRandomeName(std::vector<std::string>& playersNamesList) {
    if (playersNamesList.empty()) return "";
    size_t i = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(playersNamesList.size())));
    std::string name = playersNamesList[i];
    playersNamesList.erase(playersNamesList.begin() + static_cast<std::ptrdiff_t>(i));
    return name;
}

void MultiPlayerGame::setAIData() {
    if (TempNamesList && !TempNamesList->empty()) return;  // the line-up stays until cleared
    NO_AI_CAR = 2;
    TempNamesList = std::vector<AIPlayerData>{};
    // Names are drawn from a copy, which leaves AI_NamesList whole for the next line-up.
    std::vector<std::string> roster = AI_NamesList;
    auto* controller = RivalsCountryController::Instance.get();
    // Stays null when no table entry matched the player's country; both bots then come from the
    // roster.
    RivalCountryData* home = controller ? controller->countryData.get() : nullptr;
    for (int j = 0; j < 2; ++j) {
        AIPlayerData bot;
        // With a single rival code, bot 0 represents that rival and bot 1 falls through to a
        // random country and a roster name.
        if (home && j < static_cast<int>(home->rivalsCountryCodes.size())) {
            bot.isRival = true;
            bot.aiCountry = home->rivalsCountryCodes[static_cast<size_t>(j)];
            bot.aiName = home->GetRandomBotName(bot.aiCountry);
            engine::Debug::Log("RV " + bot.aiCountry + " Name " + bot.aiName);
        } else {
            bot.aiCountry = CountriesFlags::GetRandomCountryName();
            bot.aiName = getRandomeName(roster);
        }
        TempNamesList->push_back(bot);
        engine::Debug::Log("aIPlayerData.aiName add " + bot.aiName);
    }
}
