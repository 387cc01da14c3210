/*
 * Stores tyre mark sections in a ring and turns linked pairs of them into quads. AddSkidMark
 * writes a section, works out its left and right edges from the section before it, and sets
 * `updated`. LateUpdate clears that flag and rebuilds the whole mesh, so many wheels adding marks
 * in one frame cost one rebuild. Indices handed to callers keep counting up; slot() maps them into
 * the ring.
 */
#include "game/presentation/TrackSkidmarks.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"

using engine::Vector3;
using engine::Vector4;

void TrackSkidmarks::Awake() {
    // At least one section, because slot() takes the index modulo maxMarks.
    maxMarks = std::max(maxMarks, 1);
    skidmarks.assign(static_cast<size_t>(maxMarks), markSection{});
    // Four vertices and six triangle indices per section: 1024 sections reserve 4096 and 6144.
    const size_t vertices = static_cast<size_t>(maxMarks) * 4;
    vertices_.reserve(vertices);
    normals_.reserve(vertices);
    tangents_.reserve(vertices);
    colors_.reserve(vertices);
    uvs_.reserve(vertices);
    triangles_.reserve(static_cast<size_t>(maxMarks) * 6);

    engine::MeshRenderer* holder = gameObject().GetComponent<engine::MeshRenderer>();
    if (holder && !holder->mesh) {
        holder->mesh = engine::Mesh::Create("Skidmarks");
        holder->mesh->MarkDynamic();
    }
    // Without a renderer a mesh is still made, so rebuild() can use mesh_ unchecked.
    mesh_ = holder && holder->mesh ? holder->mesh : engine::Mesh::Create("Skidmarks");
}

void TrackSkidmarks::Start() {
    // The mesh is built in world coordinates.
    if (transform().position() != Vector3::zero()) transform().setPosition(Vector3::zero());
}

std::int32_t TrackSkidmarks::AddSkidMark(const Vector3& pos, const Vector3& normal, float intensity,
                                         std::int32_t lastIndex) {
    intensity = std::min(intensity, 1.0f);
    if (intensity < 0) return -1;
    // A mark may arrive before Awake has sized the ring.
    if (skidmarks.empty()) Awake();
    // An index this store never gave out cannot be joined: the section starts a strip.
    if (lastIndex < -1 || lastIndex >= numMarks) lastIndex = -1;

    // With 1024 slots, index 1024 lands in slot 0 and overwrites the oldest section.
    markSection& s = slot(numMarks);
    s.pos = pos + normal * groundOffset;
    s.normal = normal;
    s.intensity = intensity;
    s.lastIndex = lastIndex;
    if (lastIndex != -1) {
        markSection& previous = slot(lastIndex);
        // The cross product of the travel direction and the ground normal points across the strip;
        // a width of 0.275 puts each edge 0.1375 from the centre.
        const Vector3 side = Vector3::Cross(s.pos - previous.pos, normal).normalized();
        const Vector3 half = side * (markWidth * 0.5f);
        s.posl = s.pos + half;
        s.posr = s.pos - half;
        s.tangent = Vector4(side, 1);
        if (previous.lastIndex == -1) {
            // The strip's first section takes the second one's edges: the first quad has no
            // length and the mark shows from the second section on.
            previous.tangent = s.tangent;
            previous.posl = s.posl;
            previous.posr = s.posr;
        }
    }
    updated = true;
    return numMarks++;
}

void TrackSkidmarks::LateUpdate() {
    if (!updated) return;
    updated = false;
    rebuild();
}

// Rebuilt most frames while trucks slide: the parts are sized once for the whole buffer and
// written in place, then cut to what was drawn.
void TrackSkidmarks::rebuild() {
    const int used = std::min(numMarks, maxMarks);
    const size_t room = static_cast<size_t>(used);
    vertices_.resize(room * 4);
    normals_.resize(room * 4);
    tangents_.resize(room * 4);
    colors_.resize(room * 4);
    uvs_.resize(room * 4);
    triangles_.resize(room * 6);
    size_t c = 0;
    for (int i = 0; i < used; ++i) {
        const markSection& s = skidmarks[static_cast<size_t>(i)];
        // A section that starts a strip, or whose predecessor is too old, gets no quad. c then
        // falls behind i, which keeps the quads packed without gaps.
        if (!linked(s)) continue;
        const markSection& l = slot(s.lastIndex);
        const size_t v = 4 * c;
        vertices_[v] = l.posl, vertices_[v + 1] = l.posr, vertices_[v + 2] = s.posl, vertices_[v + 3] = s.posr;
        normals_[v] = normals_[v + 1] = l.normal;
        normals_[v + 2] = normals_[v + 3] = s.normal;
        tangents_[v] = tangents_[v + 1] = l.tangent;
        tangents_[v + 2] = tangents_[v + 3] = s.tangent;
        colors_[v] = colors_[v + 1] = engine::Color{0, 0, 0, l.intensity};
        colors_[v + 2] = colors_[v + 3] = engine::Color{0, 0, 0, s.intensity};
        uvs_[v] = {0, 0}, uvs_[v + 1] = {1, 0}, uvs_[v + 2] = {0, 1}, uvs_[v + 3] = {1, 1};
        const int first = static_cast<int>(v);
        int* t = &triangles_[6 * c];
        // Two triangles share the edge between vertices 1 and 2. The second quad (c = 1) starts at
        // vertex 4 and gets 4, 6, 5 and 6, 7, 5.
        t[0] = first, t[1] = first + 2, t[2] = first + 1, t[3] = first + 2, t[4] = first + 3, t[5] = first + 1;
        ++c;
    }
    // Cuts off the room left by skipped sections; shrinking a vector keeps its capacity for the
    // next rebuild.
    vertices_.resize(4 * c);
    normals_.resize(4 * c);
    tangents_.resize(4 * c);
    colors_.resize(4 * c);
    uvs_.resize(4 * c);
    triangles_.resize(6 * c);
    quads_ = static_cast<int>(c);
    ++rebuilds_;
    mesh_->Clear();
    mesh_->SetVertices(vertices_);
    mesh_->SetNormals(normals_);
    mesh_->SetTangents(tangents_);
    mesh_->SetTriangles(triangles_);
    mesh_->SetColors(colors_);
    mesh_->SetUVs(uvs_);
}
