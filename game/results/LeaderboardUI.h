#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/results/LeaderboardElement.h"

// A list of players: one row per element, built from a row template under this object.
class LeaderboardUI : public engine::Component {
public:
    // Name of the row template; its root carries a LeaderboardUIElement.
    std::string m_UiElementTemplate;
    // The rows shown now, in list order.
    std::vector<engine::Ref<engine::GameObject>> m_UiElementInstances;

    // Replaces the rows shown with one row per element, in list order.
    void Setup(const std::vector<LeaderboardElement>& leaderboardElements);

private:
    void ClearRows();
    void AddRow(const LeaderboardElement& element);
};
