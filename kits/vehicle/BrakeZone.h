#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace vehicle {

// A stretch of track (a box around its object) where AI drivers slow to `targetSpeed` km/h,
// placed before sharp bends and jumps.
class BrakeZone : public engine::Component {
public:
    float targetSpeed = 50;
    engine::Vector3 size{10, 6, 10};  // the box, in the zone object's own axes and scale

    // Whether a world position lies inside the box.
    bool Contains(const engine::Vector3& worldPosition) const;

    void OnEnable() override;
    void OnDisable() override;
    // A count that changes whenever a zone is switched on or off (or its object is): the
    // containers keep their lists of live zones until it does.
    static unsigned SwitchCount();

private:
    // The box in the world, worked out again only when the zone or one of its parents moved:
    // drivers ask every physics step, zones seldom move.
    struct WorldBox {
        unsigned version = ~0u;
        engine::Vector3 centre, halfExtents;
        engine::Quaternion toLocal;
        float reach = 0;  // half the diagonal: nothing further from the centre is inside
    };
    const WorldBox& worldBox() const;
    mutable WorldBox box_;
};

}  // namespace vehicle
