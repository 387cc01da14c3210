#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"

// One home country of the rival table: its rival countries and this country's bot names.
class RivalCountryData : public engine::Component {
public:
    std::string countryCode;
    std::vector<std::string> rivalsCountryCodes;
    // Built by RivalsCountryController::SetRivalCountry; absent (the flag false) before.
    bool hasRivalCountryBotNames = false;
    std::map<std::string, std::vector<std::string>> rivalCountryBotNames;
    // This country's bot names, separated by commas; nothing is trimmed.
    std::string countryBotNames;

    // A random name of the rival country's table entry, or "bot" when there is none.
    std::string GetRandomBotName(const std::string& rivalCCode) const;

    // The names of a comma-separated list, blanks and empty pieces kept.
    static std::vector<std::string> SplitNames(const std::string& text);
};
