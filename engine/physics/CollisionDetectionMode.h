#pragma once

namespace engine {

// Discrete checks contacts once per step; Continuous also sweeps the body along its motion
// so that fast projectiles do not pass through thin objects between two steps.
enum class CollisionDetectionMode { Discrete, Continuous };

}  // namespace engine
