#include "game/hud/HudMenuManager.h"

#include <algorithm>
#include <string>

#include "game/core/MConstants.h"

namespace {
void show(engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void HudMenuManager::setLaps(int currentLap, int TotalLaps) {
    std::string s = "LAP: " + std::to_string(std::min(currentLap, TotalLaps)) + "/" + std::to_string(TotalLaps);
    for (auto& t : lapText)
        if (t) t->text = s;
}

void HudMenuManager::setPos(int currentPOs, int TotalPlayer) {
    std::string s = "POS: " + std::to_string(currentPOs) + "/" + std::to_string(TotalPlayer);
    for (auto& t : PositionText)
        if (t) t->text = s;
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
    MConstants::isPlayerWin = PlayerPosition == 1;
    GameOver();
}

void HudMenuManager::GameOver() { show(gameOverMenu, true); }
