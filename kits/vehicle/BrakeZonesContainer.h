#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "kits/vehicle/BrakeZone.h"

namespace vehicle {

// The brake zones of a track. When created with no list, it takes its children that carry
// a brake zone.
class BrakeZonesContainer : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> brakeZones;

    void Awake() override;

    // The enabled zone containing a position, or nullptr. With several, the slowest wins.
    BrakeZone* ZoneAt(const engine::Vector3& worldPosition) const;
};

}  // namespace vehicle
