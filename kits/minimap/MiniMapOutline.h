#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace minimap {

// A band the map draws under its blips: a road along its centre line, `width` world units
// wide. The points are world positions; the band closes on itself when `closed`.
class MiniMapOutline : public engine::Component {
public:
    std::vector<engine::Vector3> points;
    bool closed = true;
    float width = 20;
    engine::Color colour{0.85f, 0.85f, 0.85f, 0.9f};
};

}  // namespace minimap
