#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace minimap {

// Marks an object to be shown on the minimap (a truck, a pickup, the finish).
class MiniMapIcon : public engine::Component {
public:
    std::string icon = "dot";     // which picture the map draws
    engine::Color colour = engine::Color::white();
    bool rotateWithObject = true;  // the picture turns with the object's heading (an arrow)
    bool keepOnBorder = false;     // shown at the map's edge while outside it (the leader, the finish)
};

}  // namespace minimap
