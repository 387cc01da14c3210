#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/graphics/Material.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh;

// The simple solids a scene is built from. Sizes are full extents in the object's own units:
//   Box       size.x by size.y by size.z
//   Sphere    an ellipsoid of diameters size.x, size.y, size.z
//   Cylinder  diameter size.x (across x) and size.z (across z), height size.y, along y
//   Capsule   the same as a cylinder with rounded ends; the height includes the ends
//   Plane     size.x by size.z, lying flat and facing up (+y); size.y is not used
enum class PrimitiveType { Box, Sphere, Cylinder, Capsule, Plane };

// Draws a primitive solid, or a mesh when one is set, with a material, at its object's
// transform moved by `center` (in the object's own units). Drawn while enabled and active.
class MeshRenderer : public Component {
public:
    PrimitiveType primitive = PrimitiveType::Box;
    Vector3 size{1, 1, 1};
    Vector3 center{0, 0, 0};
    std::shared_ptr<Mesh> mesh;  // drawn instead of the primitive when set
    Material material;

    MeshRenderer() = default;
    MeshRenderer(PrimitiveType shape, Vector3 extents, Color color) : primitive(shape), size(extents) {
        material.color = color;
    }

    // Every enabled renderer on an active object, in the order they were enabled.
    static std::vector<MeshRenderer*> ActiveRenderers();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
