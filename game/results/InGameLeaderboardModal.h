#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"
#include "game/results/LeaderboardUI.h"

// An in-match panel with a heading above a players list. Hidden until a scene control shows it.
class InGameLeaderboardModal : public Singleton<InGameLeaderboardModal> {
public:
    // The list below the heading; this panel does not fill it.
    engine::Ref<LeaderboardUI> m_Leaderboard;
    engine::Ref<engine::Text> m_Heading;

    void Show(const std::string& text);
    void Hide();
    // Nothing to prepare ahead of time.
    void LazyLoad() {}

protected:
    void Awake() override;
};
