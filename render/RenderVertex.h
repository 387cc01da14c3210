#pragma once
#include <cstdint>
#include <vector>

namespace render {

// One vertex as the scene shaders read it: position, normal, texture coordinate, colour.
struct RenderVertex {
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
    float r, g, b, a;
};

// Triangles ready for the graphics card. Front faces turn clockwise as seen from outside.
struct MeshData {
    std::vector<RenderVertex> vertices;
    std::vector<std::uint32_t> indices;
};

}  // namespace render
