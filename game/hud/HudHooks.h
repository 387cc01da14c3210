#pragma once
#include <functional>
#include <memory>
#include <string_view>

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine
class EliminationModeController;
class HealthAndDamage;
class PlayerManager;
class PlayerPositionController;

// What the HUD needs from folders that sit above it: the combat controller's weapons, the
// truck's health and race-progress components, and the country flags. Combat, race progress
// and the lobby all call into the HUD, so the HUD cannot link them back; whoever links both
// sides connects these hooks (ConnectHudHooks.h does it in one call). A hook left unconnected
// counts as "that part is not in the scene": nothing is fired, found or shown. Cleared at
// process start.
class HudHooks {
public:
    // The combat controller's missile (from its stock) and one machine-gun burst.
    static std::function<void(PlayerManager&)> fireMissile;
    static std::function<void(PlayerManager&)> fireBullets;
    // The truck's health and race-progress components, looked for from a name plate's object
    // up through its parents (the plate hangs below the truck's root).
    static std::function<HealthAndDamage*(engine::GameObject&)> healthAmongParents;
    static std::function<PlayerPositionController*(engine::GameObject&)> raceProgressAmongParents;
    // The flag picture of a two-letter country code (nothing for a code without one).
    static std::function<std::shared_ptr<engine::Sprite>(std::string_view code)> loadFlag;
    // The notice banner has slid out: the elimination controller serves its queue.
    static std::function<void(EliminationModeController&)> notificationEnded;

    // The calls the HUD makes; each is safe with a missing target or an unconnected hook.
    static void FireMissile(PlayerManager* combat);
    static void FireBullets(PlayerManager* combat);
    static HealthAndDamage* HealthAmongParents(engine::GameObject& from);
    static PlayerPositionController* RaceProgressAmongParents(engine::GameObject& from);
    static std::shared_ptr<engine::Sprite> LoadFlag(std::string_view code);
    static void NotificationEnded(EliminationModeController* controller);

    // Disconnects every hook.
    static void Clear();
};
