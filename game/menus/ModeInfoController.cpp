/*
 * Writes both ranks into their labels, skipping a missing label; without a save record the
 * player's own rank label keeps its old text.
 */
#include "game/menus/ModeInfoController.h"

#include <string>

#include "game/menus/GarageRecord.h"

void ModeInfoController::setRankInfo(int requiredInfo) {
    if (auto* t = requiredRank.get()) t->text = std::to_string(requiredInfo);
    PlayerDataSerializeable* record = GarageRecord::Record();
    if (auto* t = currentRank.get(); t && record) t->text = std::to_string(record->Rank);
}
