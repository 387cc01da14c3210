#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/CollisionMesh.h"
#include "engine/physics/Collider.h"

namespace engine {

// A triangle mesh: the usual collider of a track or an arena. A concave mesh is static
// scenery (on a rigid body it follows the body like a kinematic part); with `convex` set the
// collider is the convex hull of the vertices and can be part of a dynamic body.
class MeshCollider : public Collider {
public:
    ~MeshCollider() override;

    // Takes the mesh; a mesh with an index out of range or a count that is not a multiple of
    // three is refused with an error, and the collider keeps no shape.
    void setMesh(std::shared_ptr<const CollisionMesh> mesh);
    void setMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }

    bool isConvex() const { return convex_; }
    void setConvex(bool on);

protected:
    Vector3 localCenter() const override { return Vector3::zero(); }
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    float Volume(const Vector3& scale) const override;
    bool convex() const override { return convex_; }

private:
    class TriangleShape;
    static std::string Validate(const CollisionMesh& mesh);

    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
};

}  // namespace engine
