/*
 * Runs the countdown before driving starts, then hands the match over to the player, the bots and
 * the elimination timer. Counter and DecrementCount call each other: one shows a step and starts
 * the wait, the other waits and asks for the next step, until count reaches 4 and release undoes
 * the locks. Modes without a countdown enter the same path with count already past the end, so the
 * release work is the same for all.
 */
#include "game/match/ReadyToGO.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "game/core/MConstants.h"
#include "game/core/MultiPlayerGame.h"
#include "game/core/VehicleKit.h"
#include "game/hud/HudMenuManager.h"
#include "game/lobby/MultiPlayerEnemyCreator.h"
#include "game/match/DemoGameManagers.h"
#include "game/race/LevelsManager.h"

namespace {
void show(engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
Level* currentLevel() {
    auto* levels = LevelsManager::instance.get();
    return levels ? levels->CurrentLevel() : nullptr;
}
}  // namespace

void ReadyToGO::readyToGo() {
    // A repeated match start begins the countdown again: the old one must not run on beside it.
    StopCoroutine(waiting_);
    show(blackImage, true);
    if (MultiPlayerGame::isDemolition || MConstants::CurrentGameMode == MConstants::LEVEL) {
        engine::Debug::Log(std::string("MultiPlayerGame.isLevelMode = ") +
                           (MultiPlayerGame::isLevelMode ? "True" : "False"));
        // Any value of 4 or more makes Counter release at once, within this call.
        count = 5;  // no countdown in these modes
    } else {
        count = 0;
        VehicleKit::SetDrivingControlsEnabled(false);
        VehicleKit::SetMobileButtonsEnabled(false);
    }
    Counter();
}

void ReadyToGO::Counter() {
    // Starting from 0, steps 0 to 3 each wait 2 seconds, so the release comes after about 8
    // seconds.
    if (count >= 4) {
        release();
        return;
    }
    show(blackImage, false);
    show(blackImage, true);
    for (auto& caption : TextArray) show(caption, false);
    // A scene with fewer than four captions still runs every step, just without a text for the
    // missing ones.
    if (count < static_cast<int>(TextArray.size())) show(TextArray[static_cast<size_t>(count)], true);
    VehicleKit::SetCameraComponentEnabled(false);
    // Advanced before the camera call, so the level receives 1 to 4 while the captions use 0 to 3.
    ++count;
    if (Level* level = currentLevel()) level->ActiveCamera(count);
    waiting_ = StartCoroutine(DecrementCount());
}

engine::Task ReadyToGO::DecrementCount() {
    // Real time, so the match's slowed time scale does not stretch the countdown.
    float until = engine::Time::realtimeSinceStartup() + 2.0f;
    while (engine::Time::realtimeSinceStartup() < until) co_await engine::NextFrame{};
    Counter();
}

// Undoes what readyToGo and Counter switched, and is also reached when no countdown ran, so each
// call here must be harmless if nothing was locked.
void ReadyToGO::release() {
    for (auto& caption : TextArray) show(caption, false);
    VehicleKit::SetMobileButtonsEnabled(true);
    VehicleKit::SetDrivingControlsEnabled(true);
    if (Level* level = currentLevel()) level->DeActiveCameras();
    if (auto* levels = LevelsManager::instance.get()) levels->SetStartTime();
    show(blackImage, false);
    VehicleKit::SetCameraComponentEnabled(true);
    bool levelMode = MConstants::CurrentGameMode == MConstants::LEVEL;
    if (levelMode && MConstants::CurrentLevelNumber <= 5)
        if (auto* hud = HudMenuManager::instance.get()) hud->TurnOnTutorial();
    auto* bots = MultiPlayerEnemyCreator::Instance.get();
    // Multiplayer and level mode both start the bots, but the elimination timer below belongs to
    // multiplayer without demolition.
    if (MConstants::CurrentGameMode == MConstants::MULTI_PLAYER || (levelMode && bots))
        if (bots) bots->StartAI();
    if (MConstants::CurrentGameMode == MConstants::MULTI_PLAYER && !MultiPlayerGame::isDemolition)
        if (auto* manager = DemoGameManagers::Instance.get()) manager->StartElimantionTime();
    if (MultiPlayerGame::isDemolition)
        if (auto* hud = HudMenuManager::instance.get(); hud && hud->demolitionTimer) hud->demolitionTimer->SetActive(true);
}
