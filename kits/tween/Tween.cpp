/*
 * Starts position, scale and rotation tweens from one call, and stops or counts those on an
 * object. Each helper passes Start a lambda that fills in the type-specific fields, while Start
 * cancels the earlier tween, adds the component and sets the shared fields. The From helpers also
 * move or scale the object themselves before calling Start. Stop and Count work through the
 * Tweener base, so they also cover tweens not made here.
 */
#include "kits/tween/Tween.h"

#include <utility>

#include "engine/core/Scene.h"

namespace tween {

namespace {

// Adds a helper tween of type T, replacing a running helper tween of the same type. Its
// wake-up (and so its start) waits until `configure` has set every field.
template <class T, class Configure>
engine::Ref<T> Start(engine::GameObject& object, float duration, TweenOptions& options, Configure&& configure) {
    // Only tweens marked removeWhenDone are cancelled; a tween component of the same type without
    // that mark keeps playing beside the new one.
    for (T* running : object.GetComponents<T>())
        if (running->removeWhenDone && running->isPlaying()) running->Cancel();

    engine::Scene& scene = object.scene();
    scene.BeginConstruction();
    T* t = object.AddComponent<T>();
    t->duration = duration;
    t->delay = options.delay;
    t->ease = options.ease;
    t->loopType = options.loopType;
    t->loopCount = options.loopCount;
    t->ignoreTimeScale = options.ignoreTimeScale;
    // Only the callback is moved out of options, so configure can still read the rest, such as
    // space.
    t->onComplete = std::move(options.onComplete);
    t->playOnEnable = true;
    t->stopOnDisable = true;
    t->removeWhenDone = true;
    configure(*t);
    // Taken before EndConstruction lets the tween wake, so t is not used after that.
    engine::Ref<T> handle(t);
    scene.EndConstruction();
    return handle;
}

}  // namespace

engine::Ref<TweenPosition> Tween::MoveTo(engine::GameObject& object, const engine::Vector3& position,
                                         float duration, TweenOptions options) {
    return Start<TweenPosition>(object, duration, options, [&](TweenPosition& t) {
        t.space = options.space;
        t.fromCurrent = true;
        t.to = position;
    });
}

engine::Ref<TweenPosition> Tween::MoveBy(engine::GameObject& object, const engine::Vector3& offset, float duration,
                                         TweenOptions options) {
    return Start<TweenPosition>(object, duration, options, [&](TweenPosition& t) {
        t.space = options.space;
        t.fromCurrent = true;
        // Begin adds the offset to the start it finds: from x = 1, an offset of 2 ends at 3.
        t.relative = true;
        t.to = offset;
    });
}

engine::Ref<TweenPosition> Tween::MoveFrom(engine::GameObject& object, const engine::Vector3& position,
                                           float duration, TweenOptions options) {
    auto& tr = object.transform();
    const bool world = options.space == Space::World;
    // Read before the object is moved, or both ends would be the same. An earlier move is
    // cancelled only in Start, so this may be a point along its way, not its target.
    const engine::Vector3 here = world ? tr.position() : tr.localPosition();
    if (world) {
        tr.setPosition(position);
    } else {
        tr.setLocalPosition(position);
    }
    return Start<TweenPosition>(object, duration, options, [&](TweenPosition& t) {
        t.space = options.space;
        t.from = position;
        t.to = here;
    });
}

engine::Ref<TweenScale> Tween::ScaleTo(engine::GameObject& object, const engine::Vector3& scale, float duration,
                                       TweenOptions options) {
    return Start<TweenScale>(object, duration, options, [&](TweenScale& t) {
        t.fromCurrent = true;
        t.to = scale;
    });
}

engine::Ref<TweenScale> Tween::ScaleFrom(engine::GameObject& object, const engine::Vector3& scale, float duration,
                                         TweenOptions options) {
    // As in MoveFrom, the end value must be read before the scale is overwritten. options.space
    // plays no part here.
    const engine::Vector3 own = object.transform().localScale();
    object.transform().setLocalScale(scale);
    return Start<TweenScale>(object, duration, options, [&](TweenScale& t) {
        t.from = scale;
        t.to = own;
    });
}

engine::Ref<TweenRotation> Tween::RotateTo(engine::GameObject& object, const engine::Vector3& eulerDegrees,
                                           float duration, TweenOptions options) {
    return Start<TweenRotation>(object, duration, options, [&](TweenRotation& t) {
        t.space = options.space;
        t.fromCurrent = true;
        // From 350 to 10 degrees this turns +20 rather than -340.
        t.shortestWay = true;
        t.to = eulerDegrees;
    });
}

engine::Ref<TweenRotation> Tween::RotateBy(engine::GameObject& object, const engine::Vector3& eulerDegrees,
                                           float duration, TweenOptions options) {
    return Start<TweenRotation>(object, duration, options, [&](TweenRotation& t) {
        t.space = options.space;
        t.fromCurrent = true;
        // shortestWay stays off, since it would fold a 360 degree turn to 0.
        t.relative = true;
        t.to = eulerDegrees;
    });
}

int Tween::Stop(engine::GameObject& object, bool includeChildren) {
    int stopped = 0;
    auto tweens = includeChildren ? object.GetComponentsInChildren<Tweener>(true) : object.GetComponents<Tweener>();
    for (Tweener* t : tweens) {
        if (!t->isPlaying()) continue;
        t->Cancel();
        ++stopped;
    }
    return stopped;
}

int Tween::Count(const engine::GameObject& object) {
    int playing = 0;
    // Children are not counted, unlike in Stop with includeChildren.
    for (Tweener* t : object.GetComponents<Tweener>()) playing += t->isPlaying();
    return playing;
}

}  // namespace tween
