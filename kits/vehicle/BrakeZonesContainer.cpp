#include "kits/vehicle/BrakeZonesContainer.h"

namespace vehicle {

void BrakeZonesContainer::Awake() {
    if (!brakeZones.empty()) return;
    for (BrakeZone* zone : gameObject().GetComponentsInChildren<BrakeZone>(true))
        if (&zone->gameObject() != &gameObject()) brakeZones.emplace_back(&zone->gameObject());
}

BrakeZone* BrakeZonesContainer::ZoneAt(const engine::Vector3& worldPosition) const {
    BrakeZone* slowest = nullptr;
    for (auto& ref : brakeZones) {
        engine::GameObject* o = ref.get();
        if (!o || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {  // asked every physics step: no list built
            auto* zone = dynamic_cast<BrakeZone*>(c.get());
            if (zone && !zone->isPendingDestroy() && zone->enabled() && zone->Contains(worldPosition) &&
                (!slowest || zone->targetSpeed < slowest->targetSpeed))
                slowest = zone;
        }
    }
    return slowest;
}

}  // namespace vehicle
