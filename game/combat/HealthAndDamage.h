#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace rooms {
class NetworkView;
struct MessageInfo;
struct Player;
}  // namespace rooms
class PlayerManager;

// A truck's health. Damage arrives as the remote call "TakeDamage" (player trucks: every
// client applies the same calls, so health agrees everywhere) or directly (bots, which live
// on one client). At zero the truck blows up: the wreck effect is thrown apart, the truck is
// parked out of sight, and 2 seconds later it comes back at full health. Only the truck's
// owner schedules that respawn, so one "RespawnPlayer" is sent per destruction; a truck whose
// owner leaves while it is down passes to the master client, which then sends it.
class HealthAndDamage : public engine::Component {
public:
    float health = 0;                                 // may go below 0
    engine::Ref<PlayerManager> networkPlayer;         // the truck's combat controller
    float mLastTime = 0;                              // sender's time of the latest damage
    std::int32_t m_LastDamagedByPlayerNumber = -1;    // actor of the latest damage (-1: nobody)
    int maxHP = 100;                                  // full health; also a missile's damage
    engine::Ref<rooms::NetworkView> networkView;
    engine::Vector3 tempPos;                          // pose at the latest explosion
    engine::Quaternion quaternion{0, 0, 0, 0};

    static constexpr float kRespawnDelay = 2;
    static constexpr const char* kTakeDamage = "TakeDamage";

    void Awake() override;
    void Start() override;
    void Update() override;

    // Remote call "TakeDamage" (arguments: damage, the sender's time of the hit, attacker).
    void TakeDamage(float damage, float lastTime, const rooms::Player* playerNumber, const rooms::MessageInfo& info);
    // The same for bots, called directly on their one client.
    void TakeDamageAI(float damage, float lastTime, std::int32_t playerNumber);
    // Back to full health (at respawn).
    void setDefaultValues();

private:
    bool ownedHere() const;
    bool localPlayersTruck() const;
    void scheduleRespawnIfOwned();
    bool controllerDead() const;
    void showOnHud() const;
    void ExplodeTruck();
    engine::Task ExplodeTank();
    engine::Task ExplodeTankAI();

    bool damaged_ = false;  // damage came before the first frame: keep it
    bool respawnScheduled_ = false;  // this client sends the respawn of the current destruction
};
