#pragma once

namespace engine {

// Whether a ray, sweep or overlap query reports trigger colliders. UseGlobal follows
// Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace engine
