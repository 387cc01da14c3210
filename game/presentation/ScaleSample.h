#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "kits/tween/TweenScale.h"

// Grows its object into view each time it appears: from nothing across (horizontal and
// vertical scale 0) to its own scale in one second on an exponential in-out curve.
class ScaleSample : public engine::Component {
public:
    static constexpr float kSeconds = 1;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Vector3 ownScale_ = engine::Vector3::one();
    engine::Ref<tween::TweenScale> growing_;
};
