#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// A light of the scene. A directional light (the sun) shines along its object's forward from
// infinitely far; a point light shines from its object's position and fades out at `range`.
class Light : public Component {
public:
    enum class Type { Directional, Point };

    Type type = Type::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;  // point lights, metres

    // Every enabled light in the order it was enabled.
    static std::vector<Light*> ActiveLights();
    // The first enabled directional light; nullptr when there is none.
    static Light* sun();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
