#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The engine's seeded random source. Integer ranges exclude the upper bound; float ranges
// include both ends. The same seed gives the same sequence on every run.
class Random {
public:
    static void InitState(std::uint32_t seed);
    static std::uint32_t seed();
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    static std::uint32_t NextUInt();
};

}  // namespace engine
