/*
 * Compares a button's level number with the save record and sets its look from the result.
 * Enabling the button and an outside refresh share one path: fetch the record if it is missing,
 * rank the level against the last unlocked one, then let one of two show methods change state,
 * images and button together.
 */
#include "game/race/LevelUIController.h"

#include <string>

#include "game/progress/PlayerDataController.h"
#include "game/race/RaceHooks.h"

namespace {
void show(engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void LevelUIController::OnEnable() {
    takeRecord();
    if (levelNoText) levelNoText->text = std::to_string(levelID);
    RefreshState();
}

void LevelUIController::takeRecord() {
    // The record lives inside the save controller: it is only taken from a live one.
    if (!recordOwner_) playerData = nullptr;
    if (playerData) return;
    if (PlayerDataController* save = PlayerDataController::Instance.get()) {
        recordOwner_ = engine::Ref<PlayerDataController>(save);
        // Points into the controller, so it is valid only while recordOwner_ is alive.
        playerData = &save->playerData;
    }
}

void LevelUIController::RefreshState() {
    takeRecord();
    // Without a save controller the grid shows what a fresh record would.
    static const PlayerDataSerializeable fresh;
    const PlayerDataSerializeable& record = playerData ? *playerData : fresh;
    // With LastUnlockedLevel 4, levels up to 4 are open, 5 may be offered for an advert and 6 is
    // locked.
    if (levelID > record.LastUnlockedLevel)
        showLocked(levelID == record.LastUnlockedLevel + 1 && RaceHooks::RewardedAdReady());
    else
        showUnlocked(levelID == record.currentSelectLevel);
}

void LevelUIController::showLocked(bool unlockableByAdvert) {
    state_ = unlockableByAdvert ? State::AdvertLocked : State::Locked;
    show(freeLockedImage, unlockableByAdvert);
    show(lockImage, !unlockableByAdvert);
    show(currentImage, false);
    if (levelButton) levelButton->interactable = unlockableByAdvert;
}

void LevelUIController::showUnlocked(bool selected) {
    state_ = State::Unlocked;
    show(freeLockedImage, false);
    show(lockImage, false);
    show(currentImage, selected);
    if (levelButton) levelButton->interactable = true;
}
