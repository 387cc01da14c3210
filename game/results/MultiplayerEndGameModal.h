#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/results/EndGameCountDown.h"
#include "game/results/EndGameModal.h"
#include "game/results/LeaderboardElement.h"
#include "game/results/LeaderboardUI.h"
#include "game/results/NumberDisplay.h"

// The results of a room match, online or against bots: every player with the score, the gold
// for the local player's place (plus a cash bonus and experience, saved at once), and back to
// the menu after ten seconds.
class MultiplayerEndGameModal : public EndGameModal {
public:
    engine::Ref<engine::Text> m_AwardText;        // "Your Position 2nd"
    engine::Ref<engine::Text> m_AwardAmountText;  // the gold for the place
    engine::Ref<EndGameCountDown> m_CountDown;
    engine::Ref<NumberDisplay> m_NumberDisplay;    // not used by the screen itself
    engine::Ref<NumberDisplay> m_CurrencyDisplay;  // its label shows the gold total
    // The reward effect: an object whose effect plays each time it is switched on.
    engine::Ref<engine::GameObject> m_RewardParticleSystem;
    engine::Ref<engine::GameObject> m_RewardParent;  // the award widgets
    engine::Ref<LeaderboardUI> m_Leaderboard;
    float m_DelayBeforeCurrencyAnim = 2;  // seconds from the award to the effect

    std::optional<LeaderboardElement> localPlayer;
    std::vector<LeaderboardElement> leaderboardElement;

    float m_DelayCounter = 0;
    bool m_IsDelaying = false;
    bool m_UsedEvent = false;
    bool m_HasAwardedCurrency = false;
    std::int32_t m_AwardCurrency = 0;
    std::int32_t m_TotalCurrency = -1;  // negative: show the saved gold

    // Seconds the screen stays before leaving the room.
    static constexpr float kSecondsBeforeLeaving = 10;

    // Keeps the list and takes its last local element as the local player.
    void setLeadeBoarList(const std::vector<LeaderboardElement>& elements) override;
    void Show() override;
    // Leaves the room; the match manager then takes the player back to the menu.
    void CompleteGame() override;

    virtual void Setup();
    // "Your Position 1st", "... 2nd", "... 3rd", "... 4th".
    virtual std::string GetAwardText(std::int32_t rank);
    // 400 gold for the winner, halved for each place below: 400, 200, 100, 50.
    virtual std::int32_t GetAwardAmount(std::int32_t rank);

    void Update() override;

private:
    // Grants the rewards of the local player's place, once per screen.
    void SetupAwardDisplay();
    void GrantRewards(std::int32_t rank);
    void ShowGoldTotal();
    // Counts the finished match and sends it to analytics, on every showing.
    void setData();
    void PlayRewardEffect();
};
