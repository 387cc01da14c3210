#pragma once

namespace tween {

// What a tween does when it reaches its end.
enum class LoopType {
    Once,      // stops there
    Loop,      // jumps back to the start and plays again
    PingPong,  // plays back to the start, then forward again, ...
};

// Whether positions and rotations are taken relative to the parent or in the world.
enum class Space { Local, World };

}  // namespace tween
