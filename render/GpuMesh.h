#pragma once
#include "render/RenderVertex.h"

namespace render {

// Triangles kept on the graphics card (vertex array, vertex and index buffers).
class GpuMesh {
public:
    GpuMesh() = default;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    ~GpuMesh();

    // Replaces the contents; a dynamic mesh is sent again often (tyre marks).
    void Upload(const MeshData& data, bool dynamic = false);
    void Draw() const;
    int indexCount() const { return count_; }

private:
    void create();

    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
    int count_ = 0;
};

}  // namespace render
