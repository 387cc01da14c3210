#include "render/MeshCache.h"

#include <cmath>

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

}  // namespace

MeshCache::Drawable MeshCache::For(const engine::MeshRenderer& renderer) {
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
        }
        return {copy.gpu.get(), false, copy.centre, copy.radius};
    }
    const engine::Vector3 half = renderer.size * 0.5f;
    if (renderer.primitive == engine::PrimitiveType::Capsule) {
        // Capsules of the same proportions to the millimetre share one copy.
        auto mm = [](float v) { return static_cast<int>(std::lround(std::fabs(v) * 1000)); };
        auto key = std::make_tuple(mm(renderer.size.x), mm(renderer.size.y), mm(renderer.size.z));
        auto& slot = capsules_[key];
        if (!slot) {
            slot = std::make_unique<GpuMesh>();
            slot->Upload(PrimitiveShapes::Capsule(renderer.size));
        }
        return {slot.get(), false, {}, half.magnitude()};
    }
    auto& slot = primitives_[static_cast<int>(renderer.primitive)];
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        slot->Upload(PrimitiveShapes::Unit(renderer.primitive));
    }
    // In the unit solid's own units: the size is applied with the matrix.
    return {slot.get(), true, {}, 0.8660254f};
}

void MeshCache::Prune() {
    std::erase_if(meshes_, [](const auto& entry) { return entry.second.source.expired(); });
}

}  // namespace render
