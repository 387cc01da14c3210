/*
 * Shows the coming rank and pays its reward on collecting. At rank 3 the popup shows 4, and the
 * record holds 4 only after giveReward.
 */
#include "game/menus/LevelUpMenuManager.h"

#include <string>

#include "game/menus/GarageRecord.h"

void LevelUpMenuManager::OnEnable() {
    playerData = GarageRecord::Record();
    if (requiredCoins) requiredCoins->text = std::to_string(Reward);
    if (rankText && playerData) rankText->text = std::to_string(playerData->Rank + 1);
}

void LevelUpMenuManager::giveReward() {
    playerData = GarageRecord::Record();
    if (!playerData) return;
    playerData->PlayerGold += Reward;
    playerData->Rank += 1;
    GarageRecord::Save();
}
