#include "render/MeshCache.h"

#include <array>
#include <cmath>
#include <set>
#include <tuple>

#include "engine/graphics/Mesh.h"
#include "render/PrimitiveShapes.h"

namespace render {

namespace {

// A sphere around the vertices: the middle of their box and the farthest vertex from it.
void boundsOf(const engine::Mesh& mesh, engine::Vector3& centre, float& radius) {
    const auto& v = mesh.vertices();
    if (v.empty()) {
        centre = {};
        radius = 0;
        return;
    }
    engine::Vector3 lo = v.front(), hi = v.front();
    for (const auto& p : v) {
        lo = engine::Vector3::Min(lo, p);
        hi = engine::Vector3::Max(hi, p);
    }
    centre = (lo + hi) * 0.5f;
    float r2 = 0;
    for (const auto& p : v) r2 = std::fmax(r2, (p - centre).sqrMagnitude());
    radius = std::sqrt(r2);
}

// A corner to the millimetre, so twins built from separate vertices still match.
std::tuple<long, long, long> corner(const engine::Vector3& p) {
    return {std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)};
}

}  // namespace

bool MeshCache::FacesDoubled(const engine::Mesh& mesh) {
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    const size_t count = t.size() / 3;
    if (count < 2) return false;
    using Corner = std::tuple<long, long, long>;
    using Face = std::array<Corner, 3>;
    // each face from its smallest corner on, so a face and its turn are one key each
    auto key = [](Corner a, Corner b, Corner c) {
        if (b < a && b < c) return Face{b, c, a};
        if (c < a && c < b) return Face{c, a, b};
        return Face{a, b, c};
    };
    std::set<Face> faces;
    for (size_t i = 0; i < count; ++i) {
        const auto a = static_cast<size_t>(t[3 * i]), b = static_cast<size_t>(t[3 * i + 1]), c = static_cast<size_t>(t[3 * i + 2]);
        if (a >= v.size() || b >= v.size() || c >= v.size()) return false;
        faces.insert(key(corner(v[a]), corner(v[b]), corner(v[c])));
    }
    size_t twinned = 0;
    for (const Face& f : faces)
        if (faces.count(key(f[0], f[2], f[1]))) ++twinned;
    return twinned * 10 >= faces.size() * 9;
}

MeshCache::Drawable MeshCache::For(const engine::MeshRenderer& renderer, bool coarse) {
    if (const auto& mesh = renderer.mesh) {
        MeshCopy& copy = meshes_[mesh.get()];
        // A new mesh at the address of a freed one is a different mesh.
        bool same = !copy.source.owner_before(mesh) && !mesh.owner_before(copy.source) && copy.gpu;
        if (!same || copy.version != mesh->version()) {
            if (!copy.gpu) copy.gpu = std::make_unique<GpuMesh>();
            copy.gpu->Upload(PrimitiveShapes::FromMesh(*mesh), mesh->isDynamic());
            copy.source = mesh;
            copy.version = mesh->version();
            boundsOf(*mesh, copy.centre, copy.radius);
            // a mesh rebuilt every frame (tyre marks) is drawn both sides anyway
            copy.facesDoubled = !mesh->isDynamic() && FacesDoubled(*mesh);
        }
        return {copy.gpu.get(), false, copy.centre, copy.radius, copy.facesDoubled};
    }
    const engine::Vector3 half = renderer.size * 0.5f;
    if (renderer.primitive == engine::PrimitiveType::Capsule) {
        // Capsules of the same proportions to the millimetre share one copy.
        auto mm = [](float v) { return static_cast<int>(std::lround(std::fabs(v) * 1000)); };
        auto key = std::make_tuple(mm(renderer.size.x), mm(renderer.size.y), mm(renderer.size.z), coarse);
        auto& slot = capsules_[key];
        if (!slot) {
            slot = std::make_unique<GpuMesh>();
            slot->Upload(PrimitiveShapes::Capsule(renderer.size, coarse));
        }
        return {slot.get(), false, {}, half.magnitude()};
    }
    const bool round = renderer.primitive == engine::PrimitiveType::Sphere || renderer.primitive == engine::PrimitiveType::Cylinder;
    auto& slot = primitives_[{static_cast<int>(renderer.primitive), coarse && round}];
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        slot->Upload(PrimitiveShapes::Unit(renderer.primitive, coarse && round));
    }
    // In the unit solid's own units: the size is applied with the matrix.
    return {slot.get(), true, {}, 0.8660254f};
}

void MeshCache::Prune() {
    std::erase_if(meshes_, [](const auto& entry) { return entry.second.source.expired(); });
}

}  // namespace render
