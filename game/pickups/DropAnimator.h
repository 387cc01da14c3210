#pragma once
#include "engine/core/Component.h"

// The drop-in's animation: a single state that plays once, `length` seconds from the moment
// the object is switched on. Its curve is the drop's progress from 0 (in the sky) to 1 (on
// the spot), easing in the way a falling object gathers speed.
class DropAnimator : public engine::Component {
public:
    float length = 1;  // seconds

    void OnEnable() override;

    // How far the state has played: 0 at its start, 1 at its end, more after it.
    float normalizedTime() const;
    // The curve at the current time, 0..1.
    float dropRatio() const;

private:
    double startedAt_ = 0;
};
