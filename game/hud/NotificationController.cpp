/*
 * Runs the banner through one showing by switching two position tweens on and off: tween 0 first,
 * then tween 1 after timeToMove seconds. The end of the slide-out resets everything, so the same
 * object can be shown again.
 */
#include "game/hud/NotificationController.h"

#include "engine/core/GameObject.h"
#include "game/hud/HudHooks.h"

void NotificationController::enableTween(size_t index, bool on) {
    // A missing list entry or an empty reference is skipped, so a banner without tweens still runs
    // its timer.
    if (index < ListPos.size())
        if (auto* t = ListPos[index].get()) t->setEnabled(on);
}

void NotificationController::showNotification(const std::string& message) {
    gameObject().SetActive(true);
    showingNotification = true;
    if (auto* text = notificationText.get()) text->text = message;
}

void NotificationController::OnEnable() {
    enableTween(0, true);
    enableTween(1, false);
    Invoke(&NotificationController::MoveForward, timeToMove);
}

void NotificationController::MoveForward() {
    enableTween(1, true);
    enableTween(0, false);
}

// The flag is cleared before the hook is called, so the controller already finds the banner free.
void NotificationController::OnAnimationEnd() {
    showingNotification = false;
    enableTween(0, false);
    enableTween(1, false);
    HudHooks::NotificationEnded(eliminationModeController.get());
    gameObject().SetActive(false);
}
