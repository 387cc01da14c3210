/*
 * Stores the hooks that carry the HUD's calls to code it cannot link, and wraps each in a call
 * that tests it first. The test matters because calling an empty std::function throws. Hooks are
 * plain static state: connecting one again replaces the earlier function, and Clear() empties them
 * all.
 */
#include "game/hud/HudHooks.h"

#include "game/core/ProcessStart.h"

std::function<void(PlayerManager&)> HudHooks::fireMissile;
std::function<void(PlayerManager&)> HudHooks::fireBullets;
std::function<HealthAndDamage*(engine::GameObject&)> HudHooks::healthAmongParents;
std::function<PlayerPositionController*(engine::GameObject&)> HudHooks::raceProgressAmongParents;
std::function<std::shared_ptr<engine::Sprite>(std::string_view)> HudHooks::loadFlag;
std::function<void(EliminationModeController&)> HudHooks::notificationEnded;

namespace {
// Tests put the process back to its start; the hooks go with it.
const bool registered = [] {
    // Runs during static initialisation, so ProcessStart::Restore() also disconnects the hooks;
    // whoever needs them afterwards has to connect them again.
    ProcessStart::Register([] { HudHooks::Clear(); });
    return true;
}();
}  // namespace

void HudHooks::FireMissile(PlayerManager* combat) {
    if (combat && fireMissile) fireMissile(*combat);
}

void HudHooks::FireBullets(PlayerManager* combat) {
    if (combat && fireBullets) fireBullets(*combat);
}

HealthAndDamage* HudHooks::HealthAmongParents(engine::GameObject& from) {
    // Null means either that the hook is unconnected or that it found no component; callers cannot
    // tell the two apart.
    return healthAmongParents ? healthAmongParents(from) : nullptr;
}

PlayerPositionController* HudHooks::RaceProgressAmongParents(engine::GameObject& from) {
    return raceProgressAmongParents ? raceProgressAmongParents(from) : nullptr;
}

std::shared_ptr<engine::Sprite> HudHooks::LoadFlag(std::string_view code) {
    return loadFlag ? loadFlag(code) : nullptr;
}

void HudHooks::NotificationEnded(EliminationModeController* controller) {
    if (controller && notificationEnded) notificationEnded(*controller);
}

void HudHooks::Clear() {
    (void)registered;
    fireMissile = nullptr;
    fireBullets = nullptr;
    healthAmongParents = nullptr;
    raceProgressAmongParents = nullptr;
    loadFlag = nullptr;
    notificationEnded = nullptr;
}
