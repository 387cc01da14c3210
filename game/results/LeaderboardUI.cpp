#include "game/results/LeaderboardUI.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefabs.h"
#include "game/results/LeaderboardUIElement.h"

void LeaderboardUI::Setup(const std::vector<LeaderboardElement>& leaderboardElements) {
    ClearRows();
    for (const LeaderboardElement& element : leaderboardElements) AddRow(element);
}

void LeaderboardUI::ClearRows() {
    while (!m_UiElementInstances.empty()) {
        if (engine::GameObject* row = m_UiElementInstances.back().get()) engine::Destroy(row);
        m_UiElementInstances.pop_back();
    }
}

void LeaderboardUI::AddRow(const LeaderboardElement& element) {
    // Built at the root, then placed under the list with its own local placement.
    engine::GameObject* row = engine::Prefabs::Instantiate(m_UiElementTemplate);
    if (!row) return;  // the template is missing; Instantiate has logged it
    row->transform().SetParent(&transform(), false);

    if (auto* ui = row->GetComponent<LeaderboardUIElement>())
        ui->Setup(element);
    else
        engine::Debug::LogWarning("Leaderboard row template \"" + m_UiElementTemplate + "\" has no row component");
    m_UiElementInstances.emplace_back(row);
}
