#pragma once
#include <functional>

#include "kits/tween/Easing.h"
#include "kits/tween/TweenTypes.h"

namespace tween {

// The optional settings of a tween started through the `Tween` helpers.
struct TweenOptions {
    float delay = 0;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Once;
    int loopCount = -1;            // legs for Loop and PingPong; -1 forever
    bool ignoreTimeScale = false;  // run on unscaled time
    Space space = Space::World;    // positions and rotations (scale is always local)
    std::function<void()> onComplete;
};

}  // namespace tween
