#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "kits/tween/TweenOptions.h"
#include "kits/tween/TweenPosition.h"
#include "kits/tween/TweenRotation.h"
#include "kits/tween/TweenScale.h"

namespace tween {

// One-line tweens on an object. Each helper adds a tween component to the object that starts
// at once (or when the object is next activated), ends when the object is deactivated, and
// removes itself once it completes or is cancelled. A new helper tween of the same kind on
// the same object replaces the one still running, so two moves never fight.
//
// The "To" helpers start from the object's value when the tween begins (after the delay);
// the "From" helpers put the object at the given value at once and tween back to where it is.
class Tween {
public:
    static engine::Ref<TweenPosition> MoveTo(engine::GameObject& object, const engine::Vector3& position,
                                             float duration, TweenOptions options = {});
    static engine::Ref<TweenPosition> MoveBy(engine::GameObject& object, const engine::Vector3& offset,
                                             float duration, TweenOptions options = {});
    static engine::Ref<TweenPosition> MoveFrom(engine::GameObject& object, const engine::Vector3& position,
                                               float duration, TweenOptions options = {});

    static engine::Ref<TweenScale> ScaleTo(engine::GameObject& object, const engine::Vector3& scale, float duration,
                                           TweenOptions options = {});
    static engine::Ref<TweenScale> ScaleFrom(engine::GameObject& object, const engine::Vector3& scale,
                                             float duration, TweenOptions options = {});

    // Takes the shorter way round on each axis.
    static engine::Ref<TweenRotation> RotateTo(engine::GameObject& object, const engine::Vector3& eulerDegrees,
                                               float duration, TweenOptions options = {});
    // Turns by the given angles; 360 on an axis is a full spin.
    static engine::Ref<TweenRotation> RotateBy(engine::GameObject& object, const engine::Vector3& eulerDegrees,
                                               float duration, TweenOptions options = {});

    // Cancels every tween playing on the object (and on its children when asked): none of them
    // completes, each stays where it is. Returns how many were cancelled.
    static int Stop(engine::GameObject& object, bool includeChildren = false);
    // Tweens playing (or waiting out their delay) on the object.
    static int Count(const engine::GameObject& object);
};

}  // namespace tween
