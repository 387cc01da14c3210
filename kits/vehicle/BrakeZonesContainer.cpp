/*
 * Finds the slowest live brake zone at a position from a cached list, which each query first
 * checks against the listed objects and the zones' switch count and rebuilds only on a mismatch.
 */
#include "kits/vehicle/BrakeZonesContainer.h"

namespace vehicle {

void BrakeZonesContainer::Awake() {
    if (!brakeZones.empty()) return;
    for (BrakeZone* zone : gameObject().GetComponentsInChildren<BrakeZone>(true))
        if (&zone->gameObject() != &gameObject()) brakeZones.emplace_back(&zone->gameObject());
}

bool BrakeZonesContainer::zonesAreCurrent() const {
    if (!zonesFound_ || zonesSwitchCount_ != BrakeZone::SwitchCount() || zonesFrom_.size() != brakeZones.size())
        return false;
    for (size_t i = 0; i < brakeZones.size(); ++i) {
        const auto& now = brakeZones[i].weak();
        // Neither ordered before the other means the same object. This catches an entry swapped
        // for another while the list keeps its length, and it also works on expired pointers
        // without locking them.
        if (now.owner_before(zonesFrom_[i]) || zonesFrom_[i].owner_before(now)) return false;
    }
    return true;
}

// A zone that goes (switched off, its object deactivated or destroyed) is switched off first,
// so the list never holds one that is gone.
void BrakeZonesContainer::findZones() const {
    zones_.clear();
    zonesFrom_.clear();
    for (auto& ref : brakeZones) {
        zonesFrom_.push_back(ref.weak());
        engine::GameObject* o = ref.get();
        if (!o) continue;
        for (BrakeZone* zone : o->GetComponents<BrakeZone>())
            if (zone->isActiveAndEnabled()) zones_.push_back(zone);
    }
    zonesSwitchCount_ = BrakeZone::SwitchCount();
    zonesFound_ = true;
}

BrakeZone* BrakeZonesContainer::ZoneAt(const engine::Vector3& worldPosition) const {
    if (!zonesAreCurrent()) findZones();
    BrakeZone* slowest = nullptr;
    // The strict comparison keeps the zone found first when two have the same target speed.
    for (BrakeZone* zone : zones_)
        if (zone->Contains(worldPosition) && !zone->isPendingDestroy() && (!slowest || zone->targetSpeed < slowest->targetSpeed))
            slowest = zone;
    return slowest;
}

}  // namespace vehicle
