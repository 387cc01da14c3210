/*
 * Clears the shared controller only if it is still this one, and moves its reset point.
 */
#include "game/race/CheckPointController.h"

void CheckPointController::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void CheckPointController::SetSceneResetPoint(engine::GameObject* point) {
    if (auto* controller = instance.get()) controller->setResetPoint(point);
}
