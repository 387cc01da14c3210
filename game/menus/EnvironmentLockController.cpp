/*
 * Fills an arena card when it is enabled: first whether the arena can be played at all, then its
 * price, lock and best time from the save record. The lock overlay is only ever hidden here, so a
 * locked card counts on it being active already.
 */
#include "game/menus/EnvironmentLockController.h"

#include <string>

#include "game/core/MultiPlayerGame.h"
#include "game/menus/EnviornmentSelectionMenu.h"
#include "game/menus/GarageRecord.h"
#include "game/race/TimeTrialController.h"

void EnvironmentLockController::OnEnable() {
    showBuilt(EnviornmentSelectionMenu::IsBuilt(EnvironmentId));
    PlayerDataSerializeable* record = GarageRecord::Record();
    if (!record) return;
    auto index = static_cast<size_t>(EnvironmentId - 1);
    bool inList = EnvironmentId >= 1 && index < record->envioronmentList.size();
    if (auto* price = priceText.get(); price && inList)
        price->text = std::to_string(record->envioronmentList[index].UnlockPrice);
    // The price above goes by list position, but the lock goes by matching ID. A locked arena is
    // skipped, so its overlay stays.
    for (const PlayerEnvironment& arena : record->envioronmentList) {
        if (arena.ID != EnvironmentId || arena.isLocked) continue;
        if (lockOverLay) lockOverLay->SetActive(false);
        bool showTime = MultiPlayerGame::isTimeTrial && index < record->BestTime.size();
        if (bestTime) bestTime->SetActive(showTime);
        if (showTime && BestTimeValue)
            BestTimeValue->text = TimeTrialController::FloatToTime(record->BestTime[index], "#0:00.0");
    }
}

void EnvironmentLockController::showBuilt(bool built) {
    if (comingSoon) comingSoon->SetActive(!built);
    if (!built && lockOverLay) lockOverLay->SetActive(false);  // the sign says it all
    if (cardButton) cardButton->interactable = built;
}
