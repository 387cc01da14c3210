/*
 * Moves an object along the line between two points, which Begin fixes once and Apply then uses
 * for each eased value.
 */
#include "kits/tween/TweenPosition.h"

#include "engine/core/Transform.h"

namespace tween {

void TweenPosition::Begin() {
    start_ = fromCurrent ? current() : from;
    end_ = relative ? start_ + to : to;
}

void TweenPosition::Apply(float e) {
    // The exact ends skip the lerp and its rounding.
    if (e == 0) {
        place(start_);
    } else if (e == 1) {
        place(end_);
    } else {
        // Unclamped because Back and Elastic curves give e outside 0..1.
        place(engine::Vector3::LerpUnclamped(start_, end_, e));
    }
}

engine::Vector3 TweenPosition::current() const {
    return space == Space::World ? transform().position() : transform().localPosition();
}

void TweenPosition::place(const engine::Vector3& p) {
    if (space == Space::World) {
        transform().setPosition(p);
    } else {
        transform().setLocalPosition(p);
    }
}

}  // namespace tween
