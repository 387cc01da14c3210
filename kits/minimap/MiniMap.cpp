/*
 * Keeps a downward-looking rig over a followed object and converts world positions to map
 * coordinates. Refresh() copies the target's position and yaw into centre and heading, then places
 * the rig; WorldToMap() and Blips() read those two fields, so their results match the last
 * Refresh().
 */
#include "kits/minimap/MiniMap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "kits/minimap/MiniMapIcon.h"

namespace minimap {

namespace {

// Yaw of an object's forward direction, in degrees, clockwise seen from above.
float YawOf(const engine::Transform& t) {
    engine::Vector3 f = t.forward();
    if (f.x * f.x + f.z * f.z < 1e-12f) return 0;  // looking straight up or down: no heading
    // Passing x before z makes world forward (+z) 0 degrees and +x 90.
    return std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
}

}  // namespace

void MiniMap::SetTarget(engine::GameObject* target) {
    target_ = engine::Ref<engine::GameObject>(target);
    Refresh();
}

// The conditional has type GameObject*, so this reaches the other overload, with null passed on.
void MiniMap::SetTarget(engine::Transform* target) { SetTarget(target ? &target->gameObject() : nullptr); }

void MiniMap::LateUpdate() { Refresh(); }

void MiniMap::Refresh() {
    // Without a live target, centre and heading keep their last values and the rig is still placed
    // from them.
    if (engine::GameObject* t = target_.get(); t && !t->isPendingDestroy()) {
        if (followPosition) centre = t->transform().position();
        if (followRotation) heading = YawOf(t->transform());
    }
    // The rig looks straight down with the map's up direction at the top of its view.
    transform().SetPositionAndRotation(centre + engine::Vector3(0, height, 0),
                                       engine::Quaternion::Euler(90, heading, 0));
}

engine::Vector2 MiniMap::WorldToMap(const engine::Vector3& world) const {
    const float yaw = heading * engine::Mathf::Deg2Rad;
    const engine::Vector3 up(std::sin(yaw), 0, std::cos(yaw));
    const engine::Vector3 right(std::cos(yaw), 0, -std::sin(yaw));
    engine::Vector3 d = world - centre;
    d.y = 0;
    // Dividing by half the side puts the edges at -1 and 1; a size of 0 or less uses 1 instead.
    // With size 150 and heading 90, a point 75 units along +x from centre gives about (0, 1), the
    // middle of the top edge.
    const float half = size > 0 ? size / 2 : 1;
    return {engine::Vector3::Dot(d, right) / half, engine::Vector3::Dot(d, up) / half};
}

std::vector<MiniMap::Blip> MiniMap::Blips() const {
    std::vector<Blip> out;
    for (MiniMapIcon* icon : engine::FindObjectsOfType<MiniMapIcon>()) {
        if (!icon->isActiveAndEnabled()) continue;
        Blip b;
        b.position = WorldToMap(icon->transform().position());
        const float reach = std::max(std::fabs(b.position.x), std::fabs(b.position.y));
        if (reach > 1) {
            if (!icon->keepOnBorder) continue;
            // Dividing both axes by the larger one keeps the direction from the centre: (2, 0.5)
            // becomes (1, 0.25).
            b.position = b.position / reach;
            b.onMap = false;
        }
        b.object = engine::Ref<engine::GameObject>(&icon->gameObject());
        b.icon = icon->icon;
        b.colour = icon->colour;
        b.heading = icon->rotateWithObject ? engine::Mathf::DeltaAngle(heading, YawOf(icon->transform())) : 0;
        b.isTarget = &icon->gameObject() == target_.get();
        out.push_back(std::move(b));
    }
    return out;
}

}  // namespace minimap
