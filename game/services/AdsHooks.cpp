/*
 * Passes the advert manager's requests to the connected callbacks, returning before the warning
 * when one is set. A static initializer registers Clear with ProcessStart, so callbacks have to be
 * connected again after a reset.
 */
#include "game/services/AdsHooks.h"

#include "engine/core/Debug.h"
#include "game/core/ProcessStart.h"

namespace {
const bool registered = [] {
    ProcessStart::Register([] { AdsHooks::Clear(); });
    return true;
}();
}  // namespace

void AdsHooks::OpenPopup(Popup popup) {
    if (openPopup) {
        openPopup(popup);
        return;
    }
    engine::Debug::LogWarning(popup == Popup::Congrats ? "No menu to open the reward popup" : "No menu to open the no-video popup");
}

void AdsHooks::UnlockLevel() {
    if (unlockLevel) {
        unlockLevel();
        return;
    }
    engine::Debug::LogWarning("No level ladder to unlock the next level");
}

void AdsHooks::Clear() {
    openPopup = nullptr;
    unlockLevel = nullptr;
}
