/*
 * Builds kill and suicide messages in two steps: Pick draws a random template, or the default when
 * the list is empty, and Fill puts the coloured names in place of the placeholders. The public
 * methods join these steps and leave the object unchanged.
 */
#include "game/results/KillLogPhrases.h"

#include <string_view>
#include <utility>

#include "engine/core/Random.h"
#include "game/core/StringBuilding.h"

namespace {

using Substitution = std::pair<std::string_view, std::string>;

// Replaces every placeholder in one pass over the template. Names are never searched again,
// so a player called "[victim]" shows as written.
std::string Fill(const std::string& phrase, const std::vector<Substitution>& substitutions) {
    std::string out;
    size_t at = 0;
    while (at < phrase.size()) {
        const Substitution* found = nullptr;
        // Near the end of the phrase compare sees fewer characters than the placeholder has and
        // finds no match, so no separate length test is needed.
        for (const auto& s : substitutions)
            if (phrase.compare(at, s.first.size(), s.first) == 0) found = &s;
        if (found) {
            out += found->second;
            // Skips the placeholder's length, not the name's. A placeholder must not be empty, or
            // the position would never move on.
            at += found->first.size();
        } else {
            out += phrase[at++];
        }
    }
    return out;
}

std::string Pick(const std::vector<std::string>& phrases, const char* fallback) {
    if (phrases.empty()) return fallback;
    // The upper bound is excluded: four phrases give an index from 0 to 3.
    return phrases[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(phrases.size())))];
}

}  // namespace

std::string KillLogPhrases::GetRandomKillPhraseSyntax() const { return Pick(m_KillPhrases, kDefaultKillPhrase); }

std::string KillLogPhrases::GetRandomSuicidePhraseSyntax() const {
    return Pick(m_SuicidePhrases, kDefaultSuicidePhrase);
}

std::string KillLogPhrases::GetRandomKillPhrase(const std::string& killerName, const engine::Color& killerColor,
                                                const std::string& victimName,
                                                const engine::Color& victimColor) const {
    return Fill(GetRandomKillPhraseSyntax(),
                {{kKillerPlaceholder, StringBuilding::GetColorisedPlayerName(killerName, killerColor)},
                 {kVictimPlaceholder, StringBuilding::GetColorisedPlayerName(victimName, victimColor)}});
}

std::string KillLogPhrases::GetRandomSuicidePhrase(const std::string& victimName,
                                                   const engine::Color& victimColor) const {
    // Only the victim is filled in, so a killer placeholder in a suicide phrase would show as
    // written.
    return Fill(GetRandomSuicidePhraseSyntax(),
                {{kVictimPlaceholder, StringBuilding::GetColorisedPlayerName(victimName, victimColor)}});
}
