/*
 * Holds the name lookup and the list splitting for one country of the rival table.
 * RivalsCountryController fills the table with SplitNames, and GetRandomBotName draws from it.
 */
#include "game/lobby/RivalCountryData.h"

#include "engine/core/Random.h"

std::string RivalCountryData::GetRandomBotName(const std::string& rivalCCode) const {
    if (!hasRivalCountryBotNames) return "bot";
    auto it = rivalCountryBotNames.find(rivalCCode);
    if (it == rivalCountryBotNames.end() || it->second.empty()) return "bot";
    return it->second[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(it->second.size())))];
}

// Yields one piece more than there are commas: "a,,b" gives "a", "" and "b", and an empty text
// gives a single empty name.
std::vector<std::string> RivalCountryData::SplitNames(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}
