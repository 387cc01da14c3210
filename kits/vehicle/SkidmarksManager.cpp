/*
 * Stores tyre marks in a ring of sections and turns linked pairs into quads. AddSkidMark fills the
 * next slot, computes its edges and sets `updated_`; LateUpdate then rebuilds the whole mesh once,
 * however many sections came in. Indices handed to callers keep counting up, and the slot is the
 * index modulo `maxMarks`, so `maxMarks` must not change after Awake.
 */
#include "kits/vehicle/SkidmarksManager.h"

#include <algorithm>

namespace vehicle {

using engine::Vector3;

void SkidmarksManager::Awake() {
    if (maxMarks < 1) maxMarks = 1;
    sections_.assign(static_cast<size_t>(maxMarks), Section{});
    // Room for every quad up front: adding marks never allocates.
    size_t quads = static_cast<size_t>(maxMarks);
    mesh_.vertices.reserve(quads * 4);
    mesh_.normals.reserve(quads * 4);
    mesh_.colors.reserve(quads * 4);
    mesh_.uvs.reserve(quads * 4);
    mesh_.triangles.reserve(quads * 6);
}

int SkidmarksManager::AddSkidMark(const Vector3& position, const Vector3& normal, float intensity, int lastIndex) {
    // Zero is accepted and still adds a section, so a strip can fade out without breaking.
    if (intensity < 0) return -1;
    if (sections_.empty()) Awake();
    intensity = std::min(intensity, 1.0f);

    // With 1024 slots, section 1030 overwrites section 6 in slot 6. The oldest section it can join
    // is therefore 7; joining 6 would make it its own predecessor.
    Section& s = slot(numMarks_);
    s.pos = position + normal * groundOffset;
    s.normal = normal;
    s.intensity = intensity;
    // A previous section that was already overwritten cannot be joined: start a new strip.
    s.lastIndex = (lastIndex >= 0 && lastIndex < numMarks_ && lastIndex > numMarks_ - maxMarks) ? lastIndex : -1;
    s.left = s.right = s.pos;
    if (s.lastIndex != -1) {
        Section& prev = slot(s.lastIndex);
        Vector3 side = Vector3::Cross(s.pos - prev.pos, normal).normalized();
        s.left = s.pos + side * (markWidth * 0.5f);
        s.right = s.pos - side * (markWidth * 0.5f);
        // Until now the first section had no width, both edges lying on its centre. Later sections
        // keep their edges, so neighbouring quads meet without a gap.
        if (prev.lastIndex == -1) {
            // The first section of a strip takes its edges from the second, whose direction is
            // the first one known.
            Vector3 offset = side * (markWidth * 0.5f);
            prev.left = prev.pos + offset;
            prev.right = prev.pos - offset;
        }
    }
    updated_ = true;
    return numMarks_++;
}

void SkidmarksManager::LateUpdate() { RebuildIfNeeded(); }

void SkidmarksManager::RebuildIfNeeded() {
    if (!updated_) return;
    updated_ = false;
    mesh_.Clear();
    // Before the ring fills, only the first `numMarks_` slots hold marks.
    int used = std::min(numMarks_, maxMarks);
    const engine::Color dark{0, 0, 0, 1};
    for (int i = 0; i < used; ++i) {
        const Section& s = sections_[static_cast<size_t>(i)];
        // Skips strip starts and sections whose predecessor has been overwritten; its slot now
        // holds an unrelated mark.
        if (!linked(s)) continue;
        const Section& prev = sections_[static_cast<size_t>(s.lastIndex % maxMarks)];
        int base = static_cast<int>(mesh_.vertices.size());
        mesh_.vertices.insert(mesh_.vertices.end(), {prev.left, prev.right, s.left, s.right});
        mesh_.normals.insert(mesh_.normals.end(), {prev.normal, prev.normal, s.normal, s.normal});
        engine::Color a = dark, b = dark;
        a.a = prev.intensity;
        b.a = s.intensity;
        mesh_.colors.insert(mesh_.colors.end(), {a, a, b, b});
        mesh_.uvs.insert(mesh_.uvs.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        // Both triangles wind the same way round and share the edge from s.left to prev.right.
        mesh_.triangles.insert(mesh_.triangles.end(), {base, base + 2, base + 1, base + 2, base + 3, base + 1});
    }
}

}  // namespace vehicle
