#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "kits/vehicle/WaypointPath.h"

namespace vehicle {

// The ordered waypoints of a track, shared by the AI drivers and the race progress. Each
// waypoint is a scene object; its world position is the point. When created with no list,
// it takes its own children in order.
class WaypointsContainer : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> waypoints;
    bool closedLoop = true;  // the last waypoint leads back to the first (a lap)

    void Awake() override;

    int count() const { return static_cast<int>(waypoints.size()); }
    // The waypoint object at `index`, or nullptr when the index is out of range or the object
    // is gone.
    engine::GameObject* waypoint(int index) const;
    // Its world position (zero when missing).
    engine::Vector3 position(int index) const;

    // Creates a child waypoint object at a world position and appends it.
    engine::GameObject* AddWaypoint(const engine::Vector3& worldPosition);
    // Replaces the list with the container's children, in order.
    void CollectChildren();

    // The driving line through the live waypoints. Rebuilt when the list changed or a
    // waypoint moved; otherwise the same object is returned.
    const WaypointPath& path() const;

private:
    // What the path was built from, to tell cheaply whether it still holds: the same handles,
    // each target still alive and unmoved, the same kind of loop.
    struct Source {
        std::weak_ptr<engine::GameObject> handle;
        const engine::Transform* transform = nullptr;  // valid while the handle is alive
        unsigned version = 0;
    };
    bool pathIsCurrent() const;
    void rebuildPath() const;

    mutable WaypointPath path_;
    mutable std::vector<Source> pathSources_;
    mutable bool pathClosed_ = true;
    mutable bool pathBuilt_ = false;
};

}  // namespace vehicle
