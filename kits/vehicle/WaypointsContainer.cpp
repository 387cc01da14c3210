/*
 * Holds the ordered waypoints of a driving line and caches the WaypointPath drawn through them.
 * path() compares the current waypoints and `closedLoop` with what the cached line was built from
 * and redraws it on a difference, so moving, adding or destroying a waypoint needs no explicit
 * refresh.
 */
#include "kits/vehicle/WaypointsContainer.h"

#include "engine/core/Scene.h"

namespace vehicle {

using engine::GameObject;
using engine::Vector3;

void WaypointsContainer::Awake() {
    // A list that is already filled is kept as it is.
    if (waypoints.empty()) CollectChildren();
}

GameObject* WaypointsContainer::waypoint(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return waypoints[static_cast<size_t>(index)].get();
}

Vector3 WaypointsContainer::position(int index) const {
    GameObject* w = waypoint(index);
    // A bad index or a destroyed waypoint yields the zero vector, the same answer as a waypoint at
    // the origin.
    return w ? w->transform().position() : Vector3::zero();
}

GameObject* WaypointsContainer::AddWaypoint(const Vector3& worldPosition) {
    GameObject* w = gameObject().scene().CreateGameObject("Waypoint " + std::to_string(count()), &transform());
    w->transform().setPosition(worldPosition);
    // The longer list alone makes pathIsCurrent fail, so the next path() call includes this
    // waypoint.
    waypoints.emplace_back(w);
    return w;
}

void WaypointsContainer::CollectChildren() {
    waypoints.clear();
    for (engine::Transform* child : transform().children()) waypoints.emplace_back(&child->gameObject());
}

// Checked on every call (each driver asks every physics step), so it reads each waypoint's
// handle and transform without taking the handle: no reference counting per waypoint.
bool WaypointsContainer::pathIsCurrent() const {
    if (!pathBuilt_ || pathClosed_ != closedLoop || pathSources_.size() != waypoints.size()) return false;
    for (size_t i = 0; i < waypoints.size(); ++i) {
        const Source& source = pathSources_[i];
        const std::weak_ptr<GameObject>& handle = waypoints[i].weak();
        // Two handles refer to the same object when neither orders before the other; this also
        // holds for expired handles.
        if (handle.owner_before(source.handle) || source.handle.owner_before(handle)) return false;  // another object
        if (!source.transform) continue;  // already gone when the line was drawn
        // Must precede the version check, because `source.transform` is a raw pointer that dangles
        // once the object is gone.
        if (source.handle.expired()) return false;  // destroyed since: the line closes up without it
        if (source.transform->version() != source.version) return false;  // moved
    }
    return true;
}

void WaypointsContainer::rebuildPath() const {
    std::vector<Vector3> points;
    points.reserve(waypoints.size());
    pathSources_.clear();
    for (auto& ref : waypoints) {
        // Empty handles get an entry too, keeping `pathSources_` in step with `waypoints` by index
        // and size; only live ones add a point.
        Source& source = pathSources_.emplace_back();
        source.handle = ref.weak();
        if (GameObject* w = ref.get()) {
            source.transform = &w->transform();
            source.version = w->transform().version();
            points.push_back(w->transform().position());
        }
    }
    path_ = WaypointPath(std::move(points), closedLoop);
    pathClosed_ = closedLoop;
    pathBuilt_ = true;
}

const WaypointPath& WaypointsContainer::path() const {
    if (!pathIsCurrent()) rebuildPath();
    return path_;
}

}  // namespace vehicle
