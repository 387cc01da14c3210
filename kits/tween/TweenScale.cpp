/*
 * Scales an object between two local scales that Begin fixes and Apply blends.
 */
#include "kits/tween/TweenScale.h"

#include "engine/core/Transform.h"

namespace tween {

void TweenScale::Begin() {
    start_ = fromCurrent ? transform().localScale() : from;
    end_ = to;
}

void TweenScale::Apply(float e) {
    // The ends are set directly, free of lerp rounding.
    if (e == 0) {
        transform().setLocalScale(start_);
    } else if (e == 1) {
        transform().setLocalScale(end_);
    } else {
        transform().setLocalScale(engine::Vector3::LerpUnclamped(start_, end_, e));
    }
}

}  // namespace tween
