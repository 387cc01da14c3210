#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// Triangles for a MeshCollider: vertices in the object's local space and three vertex
// indices per triangle. Shared between colliders through a shared pointer.
struct CollisionMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

}  // namespace engine
