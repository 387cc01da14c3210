#pragma once
#include "engine/core/Ref.h"
#include "game/combat/PlayerManager.h"
#include "game/core/Singleton.h"

// Bridge between the local player's combat controller and the HUD.
class HUDController : public Singleton<HUDController> {
public:
    engine::Ref<PlayerManager> m_PlayerManager;

    // Takes the local player's combat controller (called once its truck exists).
    void InitHudPlayer(PlayerManager* player) { m_PlayerManager = engine::Ref<PlayerManager>(player); }
};
