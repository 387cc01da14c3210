#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// Triangles in an object's own coordinates: vertices, per-vertex normals, tangents, colours and
// texture coordinates (each either empty or one per vertex) and three vertex indices per triangle.
// Several renderers may share one mesh. Every change bumps `version`, so whoever keeps a copy
// on the graphics card knows when to send it again; a mesh marked dynamic (tyre marks, rebuilt
// most frames) is expected to change often.
class Mesh {
public:
    static std::shared_ptr<Mesh> Create(std::string name = {});

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector4>& tangents() const { return tangents_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<int>& triangles() const { return triangles_; }

    // Each part is taken over (a temporary) or copied into the mesh's own storage, which keeps
    // its room: a mesh rebuilt every frame from the same arrays allocates nothing once warm.
    void SetVertices(std::vector<Vector3>&& v);
    void SetVertices(const std::vector<Vector3>& v);
    void SetNormals(std::vector<Vector3>&& n);
    void SetNormals(const std::vector<Vector3>& n);
    void SetTangents(std::vector<Vector4>&& t);
    void SetTangents(const std::vector<Vector4>& t);
    void SetColors(std::vector<Color>&& c);
    void SetColors(const std::vector<Color>& c);
    void SetUVs(std::vector<Vector2>&& uv);
    void SetUVs(const std::vector<Vector2>& uv);
    void SetTriangles(std::vector<int>&& indices);
    void SetTriangles(const std::vector<int>& indices);
    // Empties every part.
    void Clear();
    // Smooth normals from the triangles (area-weighted average at each vertex).
    void RecalculateNormals();

    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }
    unsigned version() const { return version_; }

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
    // Whether the parts fit together: whole triangles with indices inside the vertex list, and
    // normals, tangents, colours and coordinates either absent or one per vertex. A mesh that does not
    // fit is not drawn; `why` says what is wrong.
    bool IsValid(std::string* why = nullptr) const;

private:
    Mesh() = default;

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    bool dynamic_ = false;
    unsigned version_ = 0;
};

}  // namespace engine
