/*
 * Keeps the static instance pointing at the controller that woke last; it is cleared through
 * ProcessStart and when that same controller is destroyed.
 */
#include "game/menus/PromoController.h"

#include "game/core/ProcessStart.h"

namespace {
const bool registered = [] {
    ProcessStart::Register([] { PromoController::instance.reset(); });
    return true;
}();
}  // namespace

void PromoController::Awake() {
    (void)registered;
    instance = engine::Ref<PromoController>(this);
}

void PromoController::OnDestroy() {
    if (instance.get() == this) instance.reset();
}
