#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "kits/tween/Tweener.h"

namespace tween {

// Turns its object between two sets of Euler angles (degrees). The angles are interpolated
// one by one, so a turn of 720 degrees spins twice.
class TweenRotation : public Tweener {
public:
    engine::Vector3 from;
    engine::Vector3 to;
    Space space = Space::Local;
    bool fromCurrent = false;   // start at the object's rotation when the tween begins
    bool relative = false;      // `to` is a turn added to the start
    bool shortestWay = false;   // each angle takes the shorter way round (at most 180 degrees)

protected:
    void Begin() override;
    void Apply(float e) override;

private:
    engine::Quaternion current() const;
    void turn(const engine::Quaternion& q);

    engine::Vector3 startAngles_, endAngles_;
    engine::Quaternion startRotation_, endRotation_;
};

}  // namespace tween
