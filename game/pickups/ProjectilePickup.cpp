/*
 * Adds the missiles, lets the base announce the name, then requests the replacement crate while
 * this pickup still exists, since the base destroys it after this call.
 */
#include "game/pickups/ProjectilePickup.h"

#include "game/combat/PlayerManager.h"
#include "game/pickups/CrateSpawner.h"

void ProjectilePickup::OnPickupCollected(engine::GameObject& collector) {
    if (PlayerManager* combat = CombatControllerOf(collector)) combat->AddMissilePickup(m_AmmoToAdd);
    PickupBase::OnPickupCollected(collector);
    if (CrateSpawner* spawner = CrateSpawner::Instance.get(); spawner && OnMasterClient())
        spawner->spawnPowerUp(transform().position());
}
