#include "game/presentation/TrackSkidmarks.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"

using engine::Vector3;
using engine::Vector4;

void TrackSkidmarks::Awake() {
    maxMarks = std::max(maxMarks, 1);
    skidmarks.assign(static_cast<size_t>(maxMarks), markSection{});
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
    if (skidmarks.empty()) Awake();
    // An index this store never gave out cannot be joined: the section starts a strip.
    if (lastIndex < -1 || lastIndex >= numMarks) lastIndex = -1;

    markSection& s = slot(numMarks);
    s.pos = pos + normal * groundOffset;
    s.normal = normal;
    s.intensity = intensity;
    s.lastIndex = lastIndex;
    if (lastIndex != -1) {
        markSection& previous = slot(lastIndex);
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

void TrackSkidmarks::rebuild() {
    mesh_->Clear();
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uvs_.clear();
    triangles_.clear();
    const int used = std::min(numMarks, maxMarks);
    int c = 0;
    for (int i = 0; i < used; ++i) {
        const markSection& s = skidmarks[static_cast<size_t>(i)];
        if (!linked(s)) continue;
        const markSection& l = slot(s.lastIndex);
        vertices_.insert(vertices_.end(), {l.posl, l.posr, s.posl, s.posr});
        normals_.insert(normals_.end(), {l.normal, l.normal, s.normal, s.normal});
        tangents_.insert(tangents_.end(), {l.tangent, l.tangent, s.tangent, s.tangent});
        const engine::Color from{0, 0, 0, l.intensity}, to{0, 0, 0, s.intensity};
        colors_.insert(colors_.end(), {from, from, to, to});
        uvs_.insert(uvs_.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        const int v = 4 * c;
        triangles_.insert(triangles_.end(), {v, v + 2, v + 1, v + 2, v + 3, v + 1});
        ++c;
    }
    quads_ = c;
    ++rebuilds_;
    mesh_->SetVertices(vertices_);
    mesh_->SetNormals(normals_);
    mesh_->SetTangents(tangents_);
    mesh_->SetTriangles(triangles_);
    mesh_->SetColors(colors_);
    mesh_->SetUVs(uvs_);
}
