/*
 * Update turns a press of a pause key into one of two actions: a hidden panel goes through Open, a
 * shown one is resumed by its PauseMenuManager. CanPause is asked only on the way to showing the
 * panel, not on the way back. Open sets up the Retry and leave buttons before the panel becomes
 * visible.
 */
#include "content/scenes/PauseControl.h"

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MConstants.h"
#include "game/hud/HudMenuManager.h"
#include "game/results/PauseMenuManager.h"
#include "kits/ads/AdOverlay.h"

namespace content {

namespace {
bool PausePressed() {
    return engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
           engine::Input::GetGamepadButtonDown(engine::GamepadButton::Start);
}
}  // namespace

void PauseControl::Update() {
    if (!PausePressed()) return;
    engine::GameObject* p = panel.get();
    if (!p) return;
    if (!p->activeSelf()) {
        Open();
        return;
    }
    if (auto* menu = p->GetComponent<PauseMenuManager>()) menu->Resume();
}

bool PauseControl::CanPause() const {
    if (!MConstants::isTimeStart || MConstants::isRaceOver) return false;
    if (HudMenuManager* hud = HudMenuManager::instance.get())
        if (engine::GameObject* loading = hud->loading.get(); loading && loading->activeSelf()) return false;
    return !ads::AdOverlay::coversScreen();
}

bool PauseControl::Open() {
    engine::GameObject* p = panel.get();
    if (!p) return false;
    if (p->activeSelf()) return true;
    if (!CanPause()) return false;
    OfferRetry(MConstants::CurrentGameMode == MConstants::LEVEL);
    p->SetActive(true);
    return true;
}

void PauseControl::OfferRetry(bool offer) {
    engine::GameObject* retry = retryButton.get();
    if (!retry) return;
    retry->SetActive(offer);
    engine::GameObject* leave = leaveButton.get();
    auto* leaveRect = leave ? leave->GetComponent<engine::RectTransform>() : nullptr;
    auto* retryRect = retry->GetComponent<engine::RectTransform>();
    if (!leaveRect || !retryRect) return;
    // The slots are read once, before the leave button is first moved. Read again after a call
    // with offer false, its position would already be Retry's and its own place would be lost.
    if (!slotsKnown_) {
        retrySlot_ = retryRect->anchoredPosition;
        leaveSlot_ = leaveRect->anchoredPosition;
        slotsKnown_ = true;
    }
    leaveRect->anchoredPosition = offer ? leaveSlot_ : retrySlot_;
}

}  // namespace content
