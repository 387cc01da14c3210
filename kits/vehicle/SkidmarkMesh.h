#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace vehicle {

// Triangles of the tyre marks in world coordinates, ready for a dynamic mesh: four vertices
// and two triangles per quad; the colour's alpha is the mark's darkness.
struct SkidmarkMesh {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Color> colors;
    std::vector<engine::Vector2> uvs;
    std::vector<int> triangles;

    int quadCount() const { return static_cast<int>(vertices.size() / 4); }
    void Clear() {
        vertices.clear();
        normals.clear();
        colors.clear();
        uvs.clear();
        triangles.clear();
    }
};

}  // namespace vehicle
