/*
 * Feeds the match panel: notices pass one at a time through a queue, and the end of a race shows
 * the result, pays a winner and schedules the departure from the room. A notice goes from the
 * queue to the screen, and its end triggers the next check, so the queue keeps moving only if
 * OnNotificationEnd is reached for each notice shown. The banner drives that call when there is
 * one, otherwise a delayed Invoke does.
 */
#include "game/match/EliminationModeController.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/core/VehicleKit.h"
#include "game/progress/PlayerDataController.h"
#include "game/progress/SaveArithmetic.h"
#include "game/results/ResultsServices.h"
#include "kits/analytics/Analytics.h"
#include "kits/rooms/RoomService.h"

void EliminationModeController::showNotification(const std::string& msg, bool isHighPriority) {
    // Only waiting texts are compared. A text equal to the notice on screen is still queued,
    // because that one has already left the deque.
    if (std::find(notification.begin(), notification.end(), msg) == notification.end()) {
        if (isHighPriority)
            notification.push_front(msg);
        else
            notification.push_back(msg);
    }
    // High priority changes the place in the queue only; it doesn't interrupt the notice on
    // screen, whose end brings up the next one.
    if (noticeOnScreen()) return;
    CheckRemainingNotifications();
}

bool EliminationModeController::noticeOnScreen() const {
    // With a banner its own flag decides, and showing_ counts only without one.
    if (auto* banner = notificationController.get()) return banner->showingNotification;
    return !showing_.empty();
}

void EliminationModeController::OnNotificationEnd() {
    showing_.clear();
    Invoke(&EliminationModeController::CheckRemainingNotifications, 0.5f);
}

void EliminationModeController::CheckRemainingNotifications() {
    // Checked again here because a new notice can be displayed during the half-second gap, before
    // the delayed check runs.
    if (notification.empty() || noticeOnScreen()) return;
    std::string next = notification.front();
    notification.pop_front();
    display(next);
}

void EliminationModeController::display(const std::string& msg) {
    showing_ = msg;
    engine::Debug::Log("notice: " + msg);
    if (auto* banner = notificationController.get())
        banner->showNotification(msg);  // its slide-out calls OnNotificationEnd
    else
        Invoke(&EliminationModeController::noticeDone, noticeSeconds);
}

void EliminationModeController::setPos(int currentPOs, int TotalPlayer) {
    if (Position) Position->text = "POS: " + std::to_string(currentPOs) + "/" + std::to_string(TotalPlayer);
}

void EliminationModeController::setLaps(int currentLap, int TotalLaps) {
    // The lap is capped at the total: lap 4 of 3 reads "LAP: 3/3".
    if (LapText)
        LapText->text = "LAP: " + std::to_string(std::min(currentLap, TotalLaps)) + "/" + std::to_string(TotalLaps);
}

void EliminationModeController::showEndRace(bool isWin) {
    if (isWin && winUI) winUI->SetActive(true);
    if (!isWin && lostUI) lostUI->SetActive(true);
    if (endGameMenu) endGameMenu->SetActive(true);
    // Both branches lead to FinishedCountDown, so the room is left after 10 seconds even without a
    // countdown widget.
    if (m_CountDown)
        m_CountDown->StartCountDown(10, [this] { FinishedCountDown(); });
    else
        Invoke(&EliminationModeController::FinishedCountDown, 10);
    auto* save = PlayerDataController::Instance.get();
    if (isWin && save) {
        auto& data = save->playerData;
        SaveArithmetic::Add(data.xpoints, 300);
        // The points must be added first, since the rank check reads the updated data.
        if (SaveArithmetic::RankUpDue(data)) ResultsServices::RankUp();
        SaveArithmetic::Add(data.PlayerGold, 400);
        SaveArithmetic::Add(data.PlayerCash, engine::Random::Range(500, 1000));
        // kept at once: the player may close the game before anything else saves
        save->Save();
    }
    int level = save ? save->playerData.multiplayerLevel : 0;
    analytics::Analytics::CustomEvent("level_complete", {{"level_index", std::to_string(level)}});
    Invoke(&EliminationModeController::FreezVehicle, 2);
}

void EliminationModeController::FreezVehicle() { VehicleKit::FreezePlayerVehicle(); }

void EliminationModeController::FinishedCountDown() { rooms::RoomService::Instance().LeaveRoom(); }
