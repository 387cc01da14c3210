#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
}

namespace content {

// Collects flat-shaded solids with vertex colours into one mesh, so that a truck body or all
// the scenery round a track is one thing to draw. Positions are in the mesh's own units; a
// solid may be turned by a rotation about its own centre.
class MeshBuilder {
public:
    // A four-cornered face; `outward` says which side is its front (the normal points there).
    void Quad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d, engine::Color colour,
              engine::Vector3 outward);
    void Triangle(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Color colour, engine::Vector3 outward);
    void Box(engine::Vector3 centre, engine::Vector3 size, engine::Color colour,
             engine::Quaternion rotation = engine::Quaternion::identity());
    // A box whose top face is shaded apart (windows on a cab, a crowd on a stand): `sides` on
    // the four sides, `top` on the top and bottom.
    void Box2(engine::Vector3 centre, engine::Vector3 size, engine::Color sides, engine::Color top,
              engine::Quaternion rotation = engine::Quaternion::identity());
    // Upright along the rotation's y: radius, full height, `segments` around; `caps` closes the
    // ends (leave them open where nobody sees them: tree trunks, tyres inside a stack).
    void Cylinder(engine::Vector3 centre, float radius, float height, engine::Color colour, int segments = 10,
                  engine::Quaternion rotation = engine::Quaternion::identity(), bool caps = true);
    // A cone standing on its base centre, pointing up.
    void Cone(engine::Vector3 base, float radius, float height, engine::Color colour, int segments = 8);

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    bool empty() const { return vertices_.empty(); }
    std::shared_ptr<engine::Mesh> Build(const std::string& name) const;

private:
    std::vector<engine::Vector3> vertices_, normals_;
    std::vector<engine::Color> colours_;
    std::vector<int> triangles_;
};

}  // namespace content
