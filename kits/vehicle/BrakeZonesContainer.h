#pragma once
#include <memory>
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

private:
    // Drivers ask every physics step: the live zones of the listed objects are looked up again
    // only when the list changes or a zone is switched on or off anywhere.
    bool zonesAreCurrent() const;
    void findZones() const;

    mutable std::vector<BrakeZone*> zones_;
    mutable std::vector<std::weak_ptr<engine::GameObject>> zonesFrom_;
    mutable unsigned zonesSwitchCount_ = 0;
    mutable bool zonesFound_ = false;
};

}  // namespace vehicle
