#include "game/presentation/ScaleSample.h"

#include "engine/core/GameObject.h"
#include "kits/tween/Tween.h"

void ScaleSample::OnEnable() {
    ownScale_ = transform().localScale();
    growing_ = tween::Tween::ScaleFrom(gameObject(), {0, 0, ownScale_.z}, kSeconds, {.ease = tween::Ease::InOutExpo});
}

void ScaleSample::OnDisable() {
    // Switched off half-grown (a pooled effect taken back early): put the own scale back, or
    // the next appearance would grow only to the half-grown size, smaller on every reuse.
    if (auto* t = growing_.get()) t->Cancel();
    growing_.reset();
    transform().setLocalScale(ownScale_);
}
