/*
 * Turns an object by interpolating Euler angles, while keeping both ends as quaternions too. Begin
 * must run before Apply, since it computes both forms.
 */
#include "kits/tween/TweenRotation.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace tween {

void TweenRotation::Begin() {
    if (fromCurrent) {
        startRotation_ = current();
        startAngles_ = startRotation_.eulerAngles();
    } else {
        // Kept as given, since angles read back from a quaternion would lose full turns.
        startAngles_ = from;
        startRotation_ = engine::Quaternion::Euler(from);
    }
    engine::Vector3 target = relative ? startAngles_ + to : to;
    endRotation_ = engine::Quaternion::Euler(target);
    if (shortestWay) {
        using engine::Mathf;
        // Moves the end to the nearest equivalent angle: start 350 and target 10 give 350 + 20 =
        // 370.
        target = startAngles_ + engine::Vector3(Mathf::DeltaAngle(startAngles_.x, target.x),
                                                Mathf::DeltaAngle(startAngles_.y, target.y),
                                                Mathf::DeltaAngle(startAngles_.z, target.z));
    }
    endAngles_ = target;
}

void TweenRotation::Apply(float e) {
    // The ends use the stored quaternions, so they do not pass through the angle lerp.
    if (e == 0) {
        turn(startRotation_);
    } else if (e == 1) {
        turn(endRotation_);
    } else {
        turn(engine::Quaternion::Euler(engine::Vector3::LerpUnclamped(startAngles_, endAngles_, e)));
    }
}

engine::Quaternion TweenRotation::current() const {
    return space == Space::World ? transform().rotation() : transform().localRotation();
}

void TweenRotation::turn(const engine::Quaternion& q) {
    if (space == Space::World) {
        transform().setRotation(q);
    } else {
        transform().setLocalRotation(q);
    }
}

}  // namespace tween
