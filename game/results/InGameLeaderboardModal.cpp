/*
 * Switches the panel on with a given heading, or off; Awake hides the instance that stays, while a
 * duplicate marked for removal returns early.
 */
#include "game/results/InGameLeaderboardModal.h"

#include "engine/core/GameObject.h"

void InGameLeaderboardModal::Awake() {
    Singleton<InGameLeaderboardModal>::Awake();
    if (isPendingDestroy()) return;
    Hide();
}

void InGameLeaderboardModal::Show(const std::string& text) {
    gameObject().SetActive(true);
    if (auto* heading = m_Heading.get()) heading->text = text;
}

void InGameLeaderboardModal::Hide() { gameObject().SetActive(false); }
