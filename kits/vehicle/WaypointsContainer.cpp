#include "kits/vehicle/WaypointsContainer.h"

#include "engine/core/Scene.h"

namespace vehicle {

using engine::GameObject;
using engine::Vector3;

void WaypointsContainer::Awake() {
    if (waypoints.empty()) CollectChildren();
}

GameObject* WaypointsContainer::waypoint(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return waypoints[static_cast<size_t>(index)].get();
}

Vector3 WaypointsContainer::position(int index) const {
    GameObject* w = waypoint(index);
    return w ? w->transform().position() : Vector3::zero();
}

GameObject* WaypointsContainer::AddWaypoint(const Vector3& worldPosition) {
    GameObject* w = gameObject().scene().CreateGameObject("Waypoint " + std::to_string(count()), &transform());
    w->transform().setPosition(worldPosition);
    waypoints.emplace_back(w);
    return w;
}

void WaypointsContainer::CollectChildren() {
    waypoints.clear();
    for (engine::Transform* child : transform().children()) waypoints.emplace_back(&child->gameObject());
}

// Changes whenever a waypoint is added, removed, destroyed or moved.
unsigned long long WaypointsContainer::fingerprint() const {
    unsigned long long h = 1469598103934665603ull ^ (closedLoop ? 1u : 0u);
    for (auto& ref : waypoints) {
        GameObject* w = ref.get();
        unsigned long long v = w ? (reinterpret_cast<unsigned long long>(w) ^ (w->transform().version() * 2654435761ull)) : 7;
        h = (h ^ v) * 1099511628211ull;
    }
    return h ^ waypoints.size();
}

const WaypointPath& WaypointsContainer::path() const {
    unsigned long long f = fingerprint();
    if (f != pathFingerprint_) {
        std::vector<Vector3> points;
        points.reserve(waypoints.size());
        for (auto& ref : waypoints)
            if (GameObject* w = ref.get()) points.push_back(w->transform().position());
        path_ = WaypointPath(std::move(points), closedLoop);
        pathFingerprint_ = f;
    }
    return path_;
}

}  // namespace vehicle
