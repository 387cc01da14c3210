#pragma once
#include <cstdint>

#include "game/pickups/PickupBase.h"

// A missile crate: gives the collecting truck `m_AmmoToAdd` missiles, announces its name, and
// has the scene's crate spawner put a new one in its place.
class ProjectilePickup : public PickupBase {
public:
    std::int32_t m_AmmoToAdd = 3;

protected:
    void OnPickupCollected(engine::GameObject& collector) override;
};
