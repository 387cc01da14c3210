#pragma once
#include <memory>

#include "engine/math/Color.h"

namespace engine {
class Sprite;
}

namespace content {

// Pictures for the track's surfaces, made from noise rather than photographs. Each tiles
// seamlessly, so a material can repeat it across any size.
namespace textures {

// Asphalt across the whole road (u from the left edge to the right, v along the road, one
// tile every 8 m): grain, worn wheel tracks, white edge lines and a dashed centre line, all in
// grey (a grey picture takes a quarter of the memory to draw; tint it with the material).
std::shared_ptr<engine::Sprite> Asphalt();
// Ground of a given colour with patches, tufts and bare spots.
std::shared_ptr<engine::Sprite> Ground(const engine::Color& colour);
// Concrete for walls and bridges: fine grain and faint joints.
std::shared_ptr<engine::Sprite> Concrete();

}  // namespace textures
}  // namespace content
