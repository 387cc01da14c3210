#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/results/LeaderboardElement.h"

// One row of a players list: name, score, colour badge, flag and country name.
class LeaderboardUIElement : public engine::Component {
public:
    engine::Ref<engine::Text> m_Description;
    engine::Ref<engine::Text> m_Score;
    engine::Ref<engine::Text> m_CountryName;
    engine::Ref<engine::Image> m_Badge;  // tinted with the player's colour
    engine::Ref<engine::Image> m_flag;

    // Fills the row from the element. A missing widget is reported in the log and the rest of
    // the row is still filled.
    void Setup(const LeaderboardElement& leaderboardElement);
};
