/*
 * Runs the whole results turn from OnEnable: it reads the place from the HUD, picks the menu or
 * the advert notice, and draws one set of rewards that goes both to the labels and to the player's
 * record. Without a PlayerDataController the figures are still shown, but nothing is granted or
 * saved. MConstants supplies the win flag, the level and the mode. Retry and Continue later lead
 * out of the race.
 */
#include "game/results/GameOverMenuManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/hud/HudMenuManager.h"
#include "game/progress/PlayerDataController.h"
#include "game/progress/SaveArithmetic.h"
#include "game/results/ResultsServices.h"
#include "kits/rooms/RoomService.h"

namespace {

// Rewards of every race, upper bounds excluded.
constexpr int kCashMin = 500, kCashEnd = 1000;
constexpr int kGoldMin = 100, kGoldEnd = 150;
constexpr int kExperienceMin = 200, kExperienceEnd = 300;
// A winner's multipliers are drawn as real numbers (both ends included) and cut to their
// whole part, so cash is tripled only from 3 up and experience doubled only at exactly 2.
constexpr float kCashFactorMin = 1.5f, kCashFactorMax = 3.2f;
// Gold is doubled from 2.0 up and left alone below that, so a win pays between 100 and 298.
constexpr float kGoldFactorMin = 1.5f, kGoldFactorMax = 2.5f;
constexpr float kExperienceFactorMin = 1.5f, kExperienceFactorMax = 2.0f;
// The rating popup comes after a win on every third level.
constexpr std::int32_t kRatingEveryLevels = 3;
constexpr float kSecondsBeforeAdvert = 1;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.get()) o->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (auto* l = label.get()) l->text = text;
}

PlayerDataController* SaveController() { return PlayerDataController::Instance.get(); }

}  // namespace

void GameOverMenuManager::OnEnable() {
    HudMenuManager* hud = HudMenuManager::instance.get();
    if (hud) hud->LapCompleteRemove();
    // Without a HUD the place is 0, which reads "You Placed 0th" and draws rewards without the
    // winner's factors.
    const int position = hud ? hud->PlayerPosition : 0;
    if (!hud) engine::Debug::LogWarning("Race results without a HUD: the place is unknown");

    ShowPlace(position);
    ChooseMenuOrAdvert();
    const Rewards rewards = DrawRewards(position);
    // Must come before KeepResults, which raises currentSelectLevel after a win: a win on level 3
    // is tested as 3 here, but would be tested as 4 afterwards and miss the popup.
    OfferRatingAfterWin(position);
    ShowRewards(rewards);
    if (!SaveController()) return;  // nothing to grant into
    KeepResults(position, rewards);
}

void GameOverMenuManager::ShowPlace(int position) {
    // Level races have three trucks; a place beyond the suffixes reads "th".
    const bool known = position >= 1 && position <= static_cast<int>(rankSuffix.size());
    // Place 2 takes rankSuffix[1], "nd"; the range test keeps the index inside the array.
    const std::string suffix = known ? rankSuffix[static_cast<size_t>(position - 1)] : "th";
    SetText(playerPositionText, "You Placed " + std::to_string(position) + suffix);
}

void GameOverMenuManager::ChooseMenuOrAdvert() {
    if (ResultsServices::GamePlayAdReady()) {
        SetActive(ViewAdvertisment, true);
        SetActive(GameOverMenu, false);
        // The notice stays for a second until ShowAd brings the menu back. OnEnable does not wait
        // for it, so rewards are granted and saved meanwhile.
        Invoke(&GameOverMenuManager::ShowAd, kSecondsBeforeAdvert);
    } else {
        SetActive(GameOverMenu, true);
        SetActive(ViewAdvertisment, false);
    }
}

GameOverMenuManager::Rewards GameOverMenuManager::DrawRewards(int position) {
    Rewards r;
    r.cash = engine::Random::Range(kCashMin, kCashEnd);
    r.gold = engine::Random::Range(kGoldMin, kGoldEnd);
    r.experience = engine::Random::Range(kExperienceMin, kExperienceEnd);
    if (position == 1) {
        const float cashFactor = engine::Random::Range(kCashFactorMin, kCashFactorMax);
        const float goldFactor = engine::Random::Range(kGoldFactorMin, kGoldFactorMax);
        const float experienceFactor = engine::Random::Range(kExperienceFactorMin, kExperienceFactorMax);
        // Cash of 700 with a factor of 2.9 is multiplied by 2 and gives 1400; with 3.1 it gives
        // 2100.
        r.cash *= static_cast<int>(cashFactor);
        r.gold *= static_cast<int>(goldFactor);
        r.experience *= static_cast<int>(experienceFactor);
    }
    return r;
}

void GameOverMenuManager::OfferRatingAfterWin(int position) {
    if (position != 1) return;
    PlayerDataController* controller = SaveController();
    if (!controller) return;
    const PlayerDataSerializeable& record = controller->playerData;
    const std::int32_t level = record.currentSelectLevel;
    // The test for at least 1 is needed because 0 % 3 is 0 too, so level 0 would otherwise bring
    // up the popup.
    if (!record.isRateUSDone && level >= 1 && level % kRatingEveryLevels == 0) SetActive(RateUsUI, true);
}

void GameOverMenuManager::ShowRewards(const Rewards& rewards) {
    SetText(goldReward, std::to_string(rewards.gold));
    SetText(goldRewardForTimeMode, std::to_string(rewards.gold));
    SetText(cashReward, std::to_string(rewards.cash));
    SetText(cashRewardForTimeMode, std::to_string(rewards.cash));
}

void GameOverMenuManager::KeepResults(int position, const Rewards& rewards) {
    // Relies on OnEnable having returned already when there is no controller; MoveUpTheLadder
    // relies on the same check.
    PlayerDataController& controller = *SaveController();
    PlayerDataSerializeable& record = controller.playerData;
    // A balance rather than a count of wins: second place still adds one, third takes one off, and
    // nothing here stops it at zero.
    record.LastWinCount += position <= 2 ? 1 : -1;

    SetActive(racingModeUi, true);
    SetActive(timeModeUi, false);
    MoveUpTheLadder();

    SaveArithmetic::Add(record.PlayerGold, rewards.gold);
    SaveArithmetic::Add(record.PlayerCash, rewards.cash);
    SaveArithmetic::Add(record.xpoints, rewards.experience);
    // Asked only after the additions, so that this race's experience counts towards the rank.
    if (SaveArithmetic::RankUpDue(record)) ResultsServices::RankUp();

    // One save covers the win balance, the ladder and the rewards, so it has to follow all of
    // them.
    controller.Save();
    ResultsServices::RemoveBanner();
}

void GameOverMenuManager::MoveUpTheLadder() {
    PlayerDataSerializeable& record = SaveController()->playerData;
    // The HUD sets the win flag only for a first place.
    if (!MConstants::isPlayerWin) {
        SetActive(winUi, false);
        SetActive(failUi, true);
        return;
    }
    // Only a win on the newest unlocked level opens another: with 7 unlocked, winning level 7
    // gives 8, while winning level 5 again leaves 7.
    if (record.LastUnlockedLevel == MConstants::CurrentLevelNumber) record.LastUnlockedLevel += 1;
    // The selection moves on after any win, replays included.
    record.currentSelectLevel += 1;
}

void GameOverMenuManager::ShowAd() {
    SetActive(ViewAdvertisment, false);
    SetActive(GameOverMenu, true);
    ResultsServices::ShowPlacementAd();
}

void GameOverMenuManager::ShowHudLoading() {
    if (HudMenuManager* hud = HudMenuManager::instance.get()) SetActive(hud->loading, true);
}

void GameOverMenuManager::Retry() {
    ShowHudLoading();
    // Changes the shared level number itself, so 16 becomes 15 for the scene loaded next as well.
    if (MConstants::CurrentLevelNumber > kLastRetryLevel) MConstants::CurrentLevelNumber = kLastRetryLevel;
    if (MConstants::CurrentGameMode == MConstants::LEVEL) {
        // Ladder levels all retry in this one scene, so the scene name does not tell which level
        // is played.
        engine::SceneManager::LoadSceneAsync(MConstants::Env_1);
        return;
    }
    PlayerDataController* controller = SaveController();
    if (!controller) return;
    // Outside the ladder the saved arena picks the track; arenas 1 and 4 share one.
    switch (controller->playerData.CurrentEnvironment) {
        case 1:
        case 4: engine::SceneManager::LoadSceneAsync("Race_Track_02-2"); break;
        case 2: engine::SceneManager::LoadSceneAsync("Race_Track_01"); break;
        case 3: engine::SceneManager::LoadSceneAsync("Race_Track_03_Final"); break;
        default: break;  // no track for that arena
    }
}

void GameOverMenuManager::Continue() {
    ShowHudLoading();
    ResultsServices::GoToGarage();
    MultiPlayerGame::ClearAIData();
    // The level runs in the room service's local room; leaving it takes the match back to
    // the menu.
    if (MConstants::CurrentGameMode == MConstants::LEVEL) rooms::RoomService::Instance().LeaveRoom(true);
    ResultsServices::ShowPlacementAd();
}
