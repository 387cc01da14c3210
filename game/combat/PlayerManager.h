#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace rooms {
class NetworkView;
struct MessageInfo;
}  // namespace rooms
namespace vehicle {
class CarController;
}
class HealthAndDamage;

// The combat controller of a truck (the local player's, another player's or a bot's): its
// missile stock, the missile and the machine gun, the target search, the bots' own firing,
// turning projectile and ramming contacts into damage, and the truck's death and respawn.
//
// Shots are real (pooled projectiles that fly, home and can damage) on the shooter's client
// and harmless look-alikes on the other clients. The client that sees a hit decides the
// damage and sends it to everybody on the hit truck's view. Remote calls on the truck's view:
//   "RPCFireDummyMissile", "RPCFireDummyBullets" (position, rotation)   from the owner
//   "RPCAddMissilePickup" (int), "PickupCollected" (string)            owner or master client
//   "RespawnPlayer" ()                                                 owner
//   "RpcAnnounceKill" (string)                                         anybody in the room
// ("TakeDamage" lives on HealthAndDamage.) A call with missing or mistyped arguments, or from
// a client that may not make it, is dropped with a log line.
class PlayerManager : public engine::Component {
public:
    engine::Ref<vehicle::CarController> controllerV3;   // this truck's car controller
    float minimumCollisionForce = 5;                    // relative speed a ram needs
    bool isDamageEnabled = true;                        // false for 0.2 s after each accepted hit
    engine::Ref<rooms::NetworkView> networkView;        // empty for trucks that are not networked
    engine::Ref<engine::GameObject> gun;                // muzzle: real shots start here
    float missileCheckTime = 0;                         // time of the bot's last firing decision
    engine::Ref<engine::GameObject> target;             // result of the latest RayCast
    int m_RoundCurrencyCollected = 0;
    engine::Event<const std::string&> onPickupCollected;  // a pickup's name
    engine::Event<int> onCurrencyChanged;                  // currency collected in this match
    engine::Event<int> onMissileChanged;                   // missiles now in stock
    engine::Ref<HealthAndDamage> health;
    int m_MissileCollected = 0;
    bool isDead = false;                                // between destruction and respawn
    bool isAI = false;                                  // a bot (from the template)
    std::int32_t player = -1;                           // credited with rams and a bot's shots (-1: nobody)
    bool isLocalPlayer = false;                         // set by the vehicle spawner
    float lastHitTime = 0;                              // time of the last ram this truck dealt
    float hitDamage = 10;                               // a ram deals 1.5 x this
    // Layers the gun's target search looks at (every layer unless the scene narrows it).
    int targetLayers = engine::Physics::DefaultRaycastLayers;

    int missileCollected() const { return m_MissileCollected; }

    // Lets race progress find a truck's combat controller and its dead flag (done whenever a
    // combat controller is created).
    static void ConnectRaceHooks();

    // Where "RpcAnnounceKill" messages are shown. The scene that owns the in-match
    // notifications sets it; without it the message is only logged.
    static inline std::function<void(const std::string&)> announceKill;

    // Raised where a hit is decided, with the trucks of attacker and victim and the damage:
    // a shot by a truck (its real shots) or a ram. Match statistics listen.
    static inline engine::Event<engine::GameObject&, engine::GameObject&, float> onTruckHit;

    // Names of the remote calls, as they travel between clients.
    static constexpr const char* kFireDummyMissile = "RPCFireDummyMissile";
    static constexpr const char* kFireDummyBullets = "RPCFireDummyBullets";
    static constexpr const char* kAddMissilePickup = "RPCAddMissilePickup";
    static constexpr const char* kPickupCollected = "PickupCollected";
    static constexpr const char* kRespawnPlayer = "RespawnPlayer";
    static constexpr const char* kAnnounceKill = "RpcAnnounceKill";

    static constexpr float kBulletDamage = 20;
    static constexpr float kBulletHitPoints = 10;  // ranking bonus of the shooter per bullet hit
    static constexpr float kBotDecisionSeconds = 5;
    static constexpr int kBotBurst = 5;
    static constexpr float kBotBurstInterval = 0.05f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Fires a missile from the stock (nothing when it is empty) and shows it to the others.
    void FireMissile();
    // Fires one machine-gun bullet (no stock) and shows it to the others.
    void FireBullets();
    // Real shots, no stock and no remote call.
    void Fire();
    void FireBullet();

    // Adds missiles: a bot (or a truck that is not networked) at once, a player's truck on
    // every client through the server.
    void AddMissilePickup(int missileCount);
    void AddPickupCurrency(int addCurrency);
    // Announces a collected pickup's name to every client.
    void AddPickupName(const std::string& pickupName);

    // Delivers damage to a hit truck: directly to a bot, to everybody for a player's truck.
    void CmdHitPlayer(engine::GameObject* hitTruck, float Damage, std::int32_t attacker);

    // Destruction and respawn (called by HealthAndDamage and the "RespawnPlayer" call).
    void playerDead();
    void resetPos();
    void RespawnPlayer();

    // Target search from the gun along its aim; sets `target` when something qualifies.
    void RayCast();
    void ResetDamage() { isDamageEnabled = true; }

    // Remote-call receivers.
    void RPCFireDummyMissile(engine::Vector3 position, engine::Quaternion rotation, const rooms::MessageInfo& info);
    void RPCFireDummyBullets(engine::Vector3 position, engine::Quaternion rotation, const rooms::MessageInfo& info);
    void RPCAddMissilePickup(int missileCount, const rooms::MessageInfo& info);
    void PickupCollected(const std::string& pickupName, const rooms::MessageInfo& info);
    void RespawnPlayerCall(const rooms::MessageInfo& info);
    void RpcAnnounceKill(const std::string& message, const rooms::MessageInfo& info);

private:
    bool networked() const;
    bool ownedHere() const;
    std::int32_t creditedPlayer() const;
    const engine::Transform& muzzle() const;
    engine::GameObject* Launch(const char* entry, const char* tag, const engine::Vector3& position,
                               const engine::Quaternion& rotation, float lag, bool real);
    void FireDummy(const char* entry, const char* tag, const char* call, engine::Vector3 position,
                   engine::Quaternion rotation, const rooms::MessageInfo& info);
    void addMissiles(int count);
    engine::Task BulletsShootAI(int count);
    void BotFiringDecision();
    void Ram(const engine::Collision& collision, vehicle::CarController& otherCar);
    void ProjectileHit(engine::GameObject& projectile, float damage, float shooterBonus);
    bool refuseUnlessFrom(const rooms::MessageInfo& info, const char* call, bool masterMayCall) const;
};
