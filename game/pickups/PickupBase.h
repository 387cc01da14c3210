#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/combat/IDamageObject.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine
class PlayerManager;
class TankSeeker;

// A collectable on an arena: a networked object with a trigger that a truck collects by
// driving through it. Its trigger comes on with its second frame, so a pickup made inside a
// truck is not taken at once. Every client that sees a truck drive in shows the collection
// effect; only the master client collects (credits the truck, announces the pickup's name to
// everybody) and destroys the pickup for all clients. A blast of at least `m_MinDamage`
// destroys it (the master client's blast: it owns the pickups).
class PickupBase : public engine::Component, public IDamageObject {
public:
    std::string m_PickupName;                 // announced on collection
    float m_MinDamage = 45;                   // least blast damage that destroys the pickup
    std::string m_CollectionEffect;           // template made where the pickup is taken (may be empty)
    float m_AttractorActivationDelay = 1.2f;  // seconds before an attractor may pull it
    std::int32_t m_PickupLayer = -1;          // layer of what may collect it ("Vehicles")
    std::int32_t m_DestroyingPlayer = 0;      // player number of the last one that damaged it
    std::int32_t m_ColliderEnableCount = 2;   // frames before the trigger comes on
    float m_AttractorActivationTime = 0;      // game time attraction starts; 0 = not pending
    engine::Ref<TankSeeker> m_Attractor;      // found on the first frame, optional

    // The trigger switched on with the pickup's second frame (found on the object when unset).
    engine::Ref<engine::Collider> trigger;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // IDamageObject.
    bool isAlive() const override { return alive_; }
    engine::Vector3 GetPosition() const override;
    void Damage(float amount) override;
    void SetDamagedBy(std::int32_t playerNumber, const std::string& explosionId) override;

    // Whether the master client has taken this pickup (it is on its way out everywhere).
    bool collected() const { return collected_; }

    // Raised on the master client when a truck takes a pickup, with the truck's combat
    // controller and the pickup's announced name. Match statistics listen.
    static inline engine::Event<PlayerManager&, const std::string&> onTaken;

protected:
    // Credits the collecting truck; the base announces `m_PickupName` through the truck's
    // combat controller. Runs on the master client only.
    virtual void OnPickupCollected(engine::GameObject& collector);
    // The combat controller on the collecting object or its parents.
    static PlayerManager* CombatControllerOf(engine::GameObject& collector);
    static bool OnMasterClient();

private:
    void showCollectionEffect();

    bool alive_ = true;
    bool collected_ = false;
    bool effectShown_ = false;
};
