/*
 * Turns a finished match's ranked list into the results screen and the local player's saved
 * rewards. setLeadeBoarList has to run before Show, because Show fills the rows and picks the
 * award from the stored copies. Show then starts the countdown, awards the place and counts the
 * match, writing both to the shared player record. Update only times the reward effect after an
 * award, and CompleteGame, which the countdown calls, leaves the room.
 */
#include "game/results/MultiplayerEndGameModal.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/progress/PlayerDataController.h"
#include "game/progress/SaveArithmetic.h"
#include "game/results/ResultsServices.h"
#include "kits/analytics/Analytics.h"
#include "kits/rooms/RoomService.h"

namespace {

std::string OrdinalSuffix(std::int32_t n) {
    // The teens are tested first because they break the last-digit rule: 12 and 112 give "th",
    // while 22 goes on to the switch and gives "nd".
    const std::int32_t lastTwo = n % 100;
    if (lastTwo >= 11 && lastTwo <= 13) return "th";
    switch (n % 10) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

// Experience for a place: 300 for the winner, 300 / rank below (150, 100, 75).
constexpr std::int32_t kWinnerExperience = 300;
constexpr std::int32_t kWinnerGold = 400;
// The cash bonus of every place: 500 to 999.
constexpr int kCashBonusMin = 500;
constexpr int kCashBonusEnd = 1000;
// Experience that one rank takes.

}  // namespace

void MultiplayerEndGameModal::setLeadeBoarList(const std::vector<LeaderboardElement>& elements) {
    leaderboardElement = elements;
    // Cleared first so that a list without a local element does not keep the player of an earlier
    // list. The stored element is a copy, so ranks must be set before the list is handed over.
    localPlayer.reset();
    for (const LeaderboardElement& element : leaderboardElement)
        if (element.isLocal) localPlayer = element;
}

std::string MultiplayerEndGameModal::GetAwardText(std::int32_t rank) {
    return "Your Position " + std::to_string(rank) + OrdinalSuffix(rank);
}

std::int32_t MultiplayerEndGameModal::GetAwardAmount(std::int32_t rank) {
    // Bounding the rank keeps the shift between 0 and 30, inside the width of a 32-bit integer.
    // Rank 3 gives 400 >> 2 = 100, rank 9 gives 1, and rank 10 already gives 0.
    if (rank < 1 || rank > 31) return 0;  // no place, or halved past the last coin
    return kWinnerGold >> (rank - 1);
}

void MultiplayerEndGameModal::Show() {
    EndGameModal::Show();
    if (auto* rewards = m_RewardParent.get()) rewards->SetActive(false);
    AttachCanvasToMainCamera();

    if (auto* countDown = m_CountDown.get()) {
        // The callback holds a Ref and checks it, so a countdown that ends after the modal has
        // gone does nothing.
        engine::Ref<MultiplayerEndGameModal> self(this);
        countDown->StartCountDown(kSecondsBeforeLeaving, [self] {
            if (auto* modal = self.get()) modal->CompleteGame();
        });
    } else {
        engine::Debug::LogWarning("Results screen without a countdown: the room is left only by the continue control");
    }

    Setup();
    setData();
    ResultsServices::RemoveBanner();
}

void MultiplayerEndGameModal::Setup() {
    if (auto* list = m_Leaderboard.get()) list->Setup(leaderboardElement);
    SetupAwardDisplay();
}

void MultiplayerEndGameModal::SetupAwardDisplay() {
    if (m_HasAwardedCurrency) return;
    if (!localPlayer || localPlayer->rank() < 1) {
        engine::Debug::LogWarning("Results screen: no ranked local player, no award");
        return;
    }
    // Set only once a ranked local player is found: a showing without one can still be followed by
    // an award, while a second showing cannot pay twice.
    m_HasAwardedCurrency = true;
    const std::int32_t rank = localPlayer->rank();

    if (auto* rewards = m_RewardParent.get()) rewards->SetActive(true);
    if (auto* label = m_AwardText.get()) label->text = GetAwardText(rank);
    // Has to be set before GrantRewards, which adds it to the saved gold; ShowGoldTotal comes
    // after that so its total includes the award.
    m_AwardCurrency = GetAwardAmount(rank);
    if (auto* label = m_AwardAmountText.get()) label->text = std::to_string(m_AwardCurrency);

    GrantRewards(rank);
    ShowGoldTotal();
    m_IsDelaying = true;
}

void MultiplayerEndGameModal::GrantRewards(std::int32_t rank) {
    const int cashBonus = engine::Random::Range(kCashBonusMin, kCashBonusEnd);
    PlayerDataController* controller = PlayerDataController::Instance.get();
    if (!controller) {
        engine::Debug::LogError("Results screen: no save controller, the rewards are not kept");
        return;
    }
    PlayerDataSerializeable& record = controller->playerData;
    // SetupAwardDisplay lets only ranks from 1 up through, so the division is defined; it drops
    // the remainder, as in 300 / 7 = 42. The rank-up test follows so that it sees the new points.
    SaveArithmetic::Add(record.xpoints, kWinnerExperience / rank);
    if (SaveArithmetic::RankUpDue(record)) ResultsServices::RankUp();
    SaveArithmetic::Add(record.PlayerGold, m_AwardCurrency);
    SaveArithmetic::Add(record.PlayerCash, cashBonus);

    MConstants::isPlayerWin = rank <= 2;
    // Against bots the win streak follows the result; online it is left alone.
    if (MultiPlayerGame::isSinglePlayer) record.LastWinCount += rank == 1 ? 1 : -1;
    controller->Save();
}

void MultiplayerEndGameModal::ShowGoldTotal() {
    if (m_TotalCurrency < 0) {
        if (auto* controller = PlayerDataController::Instance.get()) m_TotalCurrency = controller->playerData.PlayerGold;
    }
    if (auto* display = m_CurrencyDisplay.get())
        if (auto* label = display->textBox()) label->text = std::to_string(m_TotalCurrency);
}

void MultiplayerEndGameModal::setData() {
    MConstants::isToShowAd = true;
    PlayerDataController* controller = PlayerDataController::Instance.get();
    if (!controller) {
        engine::Debug::LogError("Results screen: no save controller, the match is not counted");
        return;
    }
    PlayerDataSerializeable& record = controller->playerData;
    // The event goes out before the increment: a record at 4 reports "4" and is saved as 5.
    analytics::Analytics::CustomEvent("level_complete", {{"level_index", std::to_string(record.multiplayerLevel)}});
    record.multiplayerLevel += 1;
    controller->Save();
}

void MultiplayerEndGameModal::Update() {
    if (!m_IsDelaying) return;
    m_DelayCounter += engine::Time::deltaTime();
    if (m_DelayCounter < m_DelayBeforeCurrencyAnim) return;
    PlayRewardEffect();
    m_IsDelaying = false;
}

void MultiplayerEndGameModal::PlayRewardEffect() {
    engine::GameObject* effect = m_RewardParticleSystem.get();
    if (!effect) return;
    // Switching it off and on again restarts an effect that is still showing.
    effect->SetActive(false);
    effect->SetActive(true);
}

void MultiplayerEndGameModal::CompleteGame() { rooms::RoomService::Instance().LeaveRoom(true); }
