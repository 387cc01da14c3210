/*
 * Moves the by-value strings into the element, so a caller passing temporaries pays for no copy;
 * local flag and rank arrive later through the setters.
 */
#include "game/results/LeaderboardElement.h"

#include <utility>

LeaderboardElement::LeaderboardElement(std::string description, engine::Color color, std::int32_t score,
                                       std::string flag)
    : m_countryFlag(std::move(flag)), m_Description(std::move(description)), m_Color(color), m_Score(score) {}

void LeaderboardElement::SetLocal(bool local) { isLocal = local; }

void LeaderboardElement::SetRank(std::int32_t pRank) { m_Rank = pRank; }
