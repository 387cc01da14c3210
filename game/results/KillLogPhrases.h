#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"

// The sentences of the kill log, as asset data. Kill templates name "[killer]" and "[victim]",
// suicide templates "[victim]"; each placeholder becomes the player's name in the player's
// colour.
class KillLogPhrases {
public:
    std::vector<std::string> m_KillPhrases;
    std::vector<std::string> m_SuicidePhrases;

    static constexpr const char* kKillerPlaceholder = "[killer]";
    static constexpr const char* kVictimPlaceholder = "[victim]";
    // Used when the asset's list is empty.
    static constexpr const char* kDefaultKillPhrase = "[killer] killed [victim]";
    static constexpr const char* kDefaultSuicidePhrase = "[victim] committed suicide";

    std::string GetRandomKillPhrase(const std::string& killerName, const engine::Color& killerColor,
                                    const std::string& victimName, const engine::Color& victimColor) const;
    std::string GetRandomSuicidePhrase(const std::string& victimName, const engine::Color& victimColor) const;

    // A template drawn uniformly from its list, or the built-in one when the list is empty.
    std::string GetRandomKillPhraseSyntax() const;
    std::string GetRandomSuicidePhraseSyntax() const;
};
