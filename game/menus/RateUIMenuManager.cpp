/*
 * Switches the two pages of the rating popup and records when the player is finished with it. Each
 * opening starts at page one, and enjoyingGame moves on to page two.
 */
#include "game/menus/RateUIMenuManager.h"

#include "engine/core/Application.h"
#include "game/core/MConstants.h"
#include "game/menus/GarageRecord.h"

namespace {
void rated() {
    if (PlayerDataSerializeable* record = GarageRecord::Record()) record->isRateUSDone = true;
}
}  // namespace

void RateUIMenuManager::OnEnable() {
    if (UI1) UI1->SetActive(true);
    if (UI2) UI2->SetActive(false);
}

void RateUIMenuManager::enjoyingGame() {
    if (UI1) UI1->SetActive(false);
    if (UI2) UI2->SetActive(true);
}

// Leaves isRateUSDone as it was, unlike the two buttons below.
void RateUIMenuManager::closeRateUs() { gameObject().SetActive(false); }

void RateUIMenuManager::RateUSURL() {
    gameObject().SetActive(false);
    engine::Application::OpenURL(MConstants::RATE_US);
    // Set once the link has been opened; whether a rating was given is not known here.
    rated();
}

void RateUIMenuManager::NeverShoRateUS() {
    gameObject().SetActive(false);
    rated();
}
