#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The results of a race on the level ladder, shown by the HUD when the player finishes. Every
// time it is switched on it states the place, draws and grants the rewards (a lost race earns
// them too), unlocks the next level after a win and saves; Retry and Continue lead on.
class GameOverMenuManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> racingModeUi;
    engine::Ref<engine::GameObject> timeModeUi;
    engine::Ref<engine::GameObject> winUi;
    engine::Ref<engine::GameObject> failUi;
    engine::Ref<engine::GameObject> RateUsUI;
    engine::Ref<engine::GameObject> GameOverMenu;
    engine::Ref<engine::GameObject> ViewAdvertisment;  // "an advert follows" in place of the menu

    engine::Ref<engine::Text> goldReward;
    engine::Ref<engine::Text> cashReward;
    engine::Ref<engine::Text> goldRewardForTimeMode;
    engine::Ref<engine::Text> cashRewardForTimeMode;
    engine::Ref<engine::Text> playerPositionText;

    std::array<std::string, 3> rankSuffix{"st", "nd", "rd"};

    // The highest level Retry plays.
    static constexpr std::int32_t kLastRetryLevel = 15;

    void OnEnable() override;

    // The panel's buttons.
    void Retry();
    void Continue();
    // Swaps the advert notice for the menu and shows the interstitial.
    void ShowAd();

private:
    struct Rewards {
        int cash = 0, gold = 0, experience = 0;
    };

    void ShowPlace(int position);
    void ChooseMenuOrAdvert();
    static Rewards DrawRewards(int position);
    void OfferRatingAfterWin(int position);
    void ShowRewards(const Rewards& rewards);
    void KeepResults(int position, const Rewards& rewards);
    void MoveUpTheLadder();
    static void ShowHudLoading();
};
