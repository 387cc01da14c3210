#pragma once
// Connects the HUD's hooks to the combat and race-progress components, and the flags to the
// given lookup (the lobby's country table: the HUD may not reach the lobby itself).
//
// Header only on purpose: the HUD's own library must not link combat or race progress (they
// link the HUD), so only code that links all of them includes this, once at start-up:
//
//   ConnectHudHooks([](std::string_view code) { return CountriesFlags::LoadFlag(code); });
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "game/combat/HealthAndDamage.h"
#include "game/combat/PlayerManager.h"
#include "game/hud/HudHooks.h"
#include "game/race/PlayerPositionController.h"

inline void ConnectHudHooks(std::function<std::shared_ptr<engine::Sprite>(std::string_view code)> loadFlag) {
    HudHooks::fireMissile = [](PlayerManager& combat) { combat.FireMissile(); };
    HudHooks::fireBullets = [](PlayerManager& combat) { combat.FireBullets(); };
    HudHooks::healthAmongParents = [](engine::GameObject& from) {
        return from.GetComponentInParent<HealthAndDamage>();
    };
    HudHooks::raceProgressAmongParents = [](engine::GameObject& from) {
        return from.GetComponentInParent<PlayerPositionController>();
    };
    HudHooks::loadFlag = std::move(loadFlag);
}
