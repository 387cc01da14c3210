#pragma once
#include "engine/math/Vector3.h"
#include "kits/tween/Tweener.h"

namespace tween {

// Moves its object between two positions.
class TweenPosition : public Tweener {
public:
    engine::Vector3 from;
    engine::Vector3 to;
    Space space = Space::Local;
    bool fromCurrent = false;  // start wherever the object is when the tween begins
    bool relative = false;     // `to` is an offset from the start

protected:
    void Begin() override;
    void Apply(float e) override;

private:
    engine::Vector3 current() const;
    void place(const engine::Vector3& p);

    engine::Vector3 start_, end_;
};

}  // namespace tween
