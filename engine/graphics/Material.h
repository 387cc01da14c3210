#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Sprite;

// How a surface looks: its colour, optionally a picture over it (tinted by the colour and
// repeated `textureScale` times across the surface). Transparent surfaces are blended by their
// alpha (tyre marks, glass, smoke); unlit ones ignore the lights (glowing pads, muzzle flashes).
struct Material {
    Color color = Color::white();
    std::shared_ptr<Sprite> texture;
    Vector2 textureScale{1, 1};
    bool transparent = false;
    bool unlit = false;
    Color emission = Color::black();  // added to the lit colour
};

}  // namespace engine
