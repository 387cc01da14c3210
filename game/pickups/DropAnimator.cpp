/*
 * Progress is worked out from the clock at each call rather than stepped per frame; squaring it
 * makes half of the time give a quarter of the way.
 */
#include "game/pickups/DropAnimator.h"

#include <algorithm>

#include "engine/core/Time.h"

void DropAnimator::OnEnable() { startedAt_ = engine::Time::timeAsDouble(); }

float DropAnimator::normalizedTime() const {
    if (length <= 0) return 1;
    return static_cast<float>((engine::Time::timeAsDouble() - startedAt_) / length);
}

float DropAnimator::dropRatio() const {
    const float t = std::clamp(normalizedTime(), 0.0f, 1.0f);
    return t * t;
}
