/*
 * Shows the match's state on the HUD's labels, gauges and panels, and runs the machine gun's
 * charge. The gauge's fill amount is itself the charge: Update() drains or refills it according to
 * startShoot, and Shooting() reads it to decide whether to go on. Weapons are fired through
 * HUDController, which holds the player's combat controller. setPos() has to run before
 * GameComplete(), which judges the win by the last position stored.
 */
#include "game/hud/HudMenuManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "game/core/MConstants.h"
#include "game/hud/HUDController.h"
#include "game/hud/HudHooks.h"
#include "game/progress/PlayerDataController.h"

namespace {
void show(engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void HudMenuManager::Awake() {
    // The latest one to wake takes over as the instance, with no check for an earlier one.
    instance = engine::Ref<HudMenuManager>(this);
    refreshContent();
    show(resetCarButton, MConstants::CurrentGameMode == MConstants::LEVEL);
}

void HudMenuManager::refreshContent() {
    PlayerDataController* save = PlayerDataController::Instance.get();
    if (nitrosCount && save) nitrosCount->text = "x" + std::to_string(save->playerData.NitrosCount);
}

void HudMenuManager::Update() {
    engine::Image* gauge = bulletBtn.get();
    if (!gauge) return;
    // The step is per frame and not scaled by time, so the rate follows the frame rate: a full
    // gauge's 20 frames last a third of a second at 60 frames per second.
    float charge = gauge->fillAmount() + (startShoot ? -kGunDrainPerFrame : kGunRefillPerFrame);
    // Sums of these steps drift by a few millionths; an end that close is the end, so the
    // gauge empties and fills in exactly 20 and 200 frames.
    constexpr float kSnap = 1e-5f;
    if (charge < kSnap) charge = 0;
    if (charge > 1 - kSnap) charge = 1;
    gauge->setFillAmount(charge);
}

float HudMenuManager::gunCharge() const {
    // Without its button there is no charge to fire with.
    return bulletBtn ? bulletBtn->fillAmount() : 0.0f;
}

void HudMenuManager::ShootMissile() {
    if (HUDController* controller = HUDController::s_Instance()) controller->ShootMissile();
}

void HudMenuManager::OnDownShootBullets() {
    // Set before the sequence starts, because Shooting() ends at once when it finds the flag down.
    startShoot = true;
    StartCoroutine(Shooting());
}

// The flag drops only after a delay, so firing and draining carry on briefly after the release.
void HudMenuManager::OnUpShootBullets() { Invoke(&HudMenuManager::MakeBoolFalse, kFiringAfterRelease); }

void HudMenuManager::MakeBoolFalse() { startShoot = false; }

// One burst every 0.05 s while the gun is firing and charged.
engine::Task HudMenuManager::Shooting() {
    // An empty gauge ends the sequence for good. While startShoot stays up the gauge does not
    // refill, so firing again takes a release, some refill and a new press.
    while (startShoot && gunCharge() > 0) {
        HUDController* controller = HUDController::s_Instance();
        HudHooks::FireBullets(controller ? controller->m_PlayerManager.get() : nullptr);
        co_await engine::WaitForSeconds{kSecondsBetweenBursts};
    }
}

void HudMenuManager::setLaps(int currentLap, int TotalLaps) {
    // The lap is capped at the total, so lap 4 of 3 still reads "LAP: 3/3".
    std::string s = "LAP: " + std::to_string(std::min(currentLap, TotalLaps)) + "/" + std::to_string(TotalLaps);
    for (auto& t : lapText)
        if (t) t->text = s;
}

void HudMenuManager::setPos(int currentPOs, int TotalPlayer) {
    std::string s = "POS: " + std::to_string(currentPOs) + "/" + std::to_string(TotalPlayer);
    for (auto& t : PositionText)
        if (t) t->text = s;
    // Kept for GameComplete(), even when there are no labels to show it.
    PlayerPosition = currentPOs;
}

void HudMenuManager::WrongWay() { show(wrongWay, true); }
void HudMenuManager::RightWay() { show(wrongWay, false); }

void HudMenuManager::LapComplete() {
    show(LapCompleteGo, true);
    Invoke(&HudMenuManager::LapCompleteRemove, 2.0f);
}

void HudMenuManager::LapCompleteRemove() { show(LapCompleteGo, false); }

void HudMenuManager::DisplayHealth(float Health, float maxHealth) {
    // A zero maximum leaves the bar as it was instead of dividing by zero.
    if (PlayerHealth && maxHealth != 0) PlayerHealth->setFillAmount(Health / maxHealth);
}

void HudMenuManager::updateMissile(int newAmmo) {
    if (missileCount) missileCount->text = std::to_string(newAmmo);
}

void HudMenuManager::TurnOnTutorial() {
    show(TutorialText, true);
    Invoke(&HudMenuManager::TurnOffTutorial, 15.0f);
}

void HudMenuManager::TurnOffTutorial() { show(TutorialText, false); }

void HudMenuManager::GameComplete() {
    // Stored before the menu is switched on, so anything that runs on its activation reads this
    // result.
    MConstants::isPlayerWin = PlayerPosition == 1;
    GameOver();
}

// Called directly, this shows the menu and leaves isPlayerWin untouched.
void HudMenuManager::GameOver() { show(gameOverMenu, true); }
