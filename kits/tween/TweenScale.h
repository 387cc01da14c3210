#pragma once
#include "engine/math/Vector3.h"
#include "kits/tween/Tweener.h"

namespace tween {

// Scales its object (local scale) between two values.
class TweenScale : public Tweener {
public:
    engine::Vector3 from = engine::Vector3::one();
    engine::Vector3 to = engine::Vector3::one();
    bool fromCurrent = false;  // start at the object's scale when the tween begins

protected:
    void Begin() override;
    void Apply(float e) override;

private:
    engine::Vector3 start_, end_;
};

}  // namespace tween
