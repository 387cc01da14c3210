#pragma once
#include <cstdint>
#include <string>

#include "engine/math/Color.h"

// One line of a results list: who, with what score, at which place. The match manager makes
// one per vehicle, sorts them by score and numbers the places; the results screens read them.
class LeaderboardElement {
public:
    LeaderboardElement(std::string description, engine::Color color, std::int32_t score, std::string flag);

    // "You" for the local player, otherwise the player's or bot's name.
    const std::string& description() const { return m_Description; }
    // Badge tint: red for the local player, white for the others.
    const engine::Color& color() const { return m_Color; }
    // Highest first.
    std::int32_t score() const { return m_Score; }
    // 1-based place after sorting; 0 until numbered.
    std::int32_t rank() const { return m_Rank; }

    void SetLocal(bool local);
    void SetRank(std::int32_t pRank);

    bool isLocal = false;
    // Two-letter country code of the player's flag.
    std::string m_countryFlag;

private:
    std::string m_Description;
    engine::Color m_Color;
    std::int32_t m_Score;
    std::int32_t m_Rank = 0;
};
