#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Pickups that come once a match (the coins of an arena): on the master client, one copy of
// the template at each place when the match scene starts, created for every client. Taken
// pickups stay gone.
class PickupPlacer : public engine::Component {
public:
    std::string pickupTemplate;
    std::vector<engine::Ref<engine::GameObject>> places;

    void Start() override;
};
