/*
 * Holds a mesh as separate arrays of vertex data plus a triangle index list, each replaced whole
 * by its setter. Every change raises version_, so a holder of an older number can tell that the
 * data moved on. The setters accept arrays in any order and check nothing; IsValid judges whether
 * they fit together, and RecalculateNormals asks it before indexing.
 */
#include "engine/graphics/Mesh.h"

#include <utility>

namespace engine {

std::shared_ptr<Mesh> Mesh::Create(std::string name) {
    std::shared_ptr<Mesh> m(new Mesh());
    m->name = std::move(name);
    return m;
}

// Takes over the caller's buffer without copying elements; the const overload copies and leaves
// the caller's vector intact. The other setters pair up the same way.
void Mesh::SetVertices(std::vector<Vector3>&& part) {
    vertices_ = std::move(part);
    ++version_;
}

void Mesh::SetVertices(const std::vector<Vector3>& part) {
    vertices_.assign(part.begin(), part.end());  // into the room the mesh already has
    ++version_;
}

void Mesh::SetNormals(std::vector<Vector3>&& part) {
    normals_ = std::move(part);
    ++version_;
}

void Mesh::SetNormals(const std::vector<Vector3>& part) {
    normals_.assign(part.begin(), part.end());  // into the room the mesh already has
    ++version_;
}

void Mesh::SetTangents(std::vector<Vector4>&& part) {
    tangents_ = std::move(part);
    ++version_;
}

void Mesh::SetTangents(const std::vector<Vector4>& part) {
    tangents_.assign(part.begin(), part.end());  // into the room the mesh already has
    ++version_;
}

void Mesh::SetColors(std::vector<Color>&& part) {
    colors_ = std::move(part);
    ++version_;
}

void Mesh::SetColors(const std::vector<Color>& part) {
    colors_.assign(part.begin(), part.end());  // into the room the mesh already has
    ++version_;
}

void Mesh::SetUVs(std::vector<Vector2>&& part) {
    uv_ = std::move(part);
    ++version_;
}

void Mesh::SetUVs(const std::vector<Vector2>& part) {
    uv_.assign(part.begin(), part.end());  // into the room the mesh already has
    ++version_;
}

void Mesh::SetTriangles(std::vector<int>&& part) {
    triangles_ = std::move(part);
    ++version_;
}

void Mesh::SetTriangles(const std::vector<int>& part) {
    triangles_.assign(part.begin(), part.end());  // into the room the mesh already has
    ++version_;
}

// Clearing a vector keeps its capacity, so refilling through the copying setters need not allocate
// while the data fits.
void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uv_.clear();
    triangles_.clear();
    ++version_;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size());
    if (IsValid()) {
        // Written as i + 2 < size because size() - 2 would wrap around on an empty list.
        for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
            const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
            // The cross product's length is twice the area: larger faces weigh more.
            Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            // A vertex shared by several faces sums their vectors and ends up smooth; a hard edge
            // needs separate vertices. A right triangle with legs of 2 adds length 4, one with
            // legs of 1 adds 1.
            n[a] += face;
            n[b] += face;
            n[c] += face;
        }
        for (auto& v : n) v.Normalize();
    }
    normals_ = std::move(n);
    ++version_;
}

// Stops at the first mismatch and writes why only then. Normals, tangents, colours and texture
// coordinates are optional: each is either empty or one per vertex. An empty mesh passes.
bool Mesh::IsValid(std::string* why) const {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    const size_t count = vertices_.size();
    if (triangles_.size() % 3 != 0) return fail("the index count is not a multiple of three");
    for (int i : triangles_)
        if (i < 0 || static_cast<size_t>(i) >= count) return fail("a triangle index is outside the vertex list");
    if (!normals_.empty() && normals_.size() != count) return fail("normals do not match the vertex count");
    if (!tangents_.empty() && tangents_.size() != count) return fail("tangents do not match the vertex count");
    if (!colors_.empty() && colors_.size() != count) return fail("colours do not match the vertex count");
    if (!uv_.empty() && uv_.size() != count) return fail("texture coordinates do not match the vertex count");
    return true;
}

}  // namespace engine
