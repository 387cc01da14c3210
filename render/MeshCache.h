#pragma once
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "engine/graphics/MeshRenderer.h"
#include "render/GpuMesh.h"

namespace engine {
class Mesh;
}

namespace render {

// The card's copies of what renderers draw: each primitive solid built once, each scene mesh
// sent when first drawn and again whenever its version changes. Copies of meshes nobody holds
// any more are dropped.
class MeshCache {
public:
    // Whether (nearly) every triangle of a mesh has a twin on the same corners turned the other
    // way round.
    static bool FacesDoubled(const engine::Mesh& mesh);

    // What a renderer draws: the card's mesh, whether the renderer's size still has to be
    // applied (primitives of unit size) or the mesh is already at its size, and a sphere
    // around it in its own units (for skipping what the camera cannot see).
    struct Drawable {
        const GpuMesh* gpu = nullptr;
        bool unitScaled = true;
        engine::Vector3 boundsCentre;
        float boundsRadius = 0;
        // Every face is there twice, once each way round (a wall seen from both sides, each
        // side lit as itself): only the faces turned towards the camera may be drawn, or the
        // two would fight over every pixel in stripes.
        bool facesDoubled = false;
    };
    // `coarse` asks for the coarse copy of a round primitive (see PrimitiveShapes); scene
    // meshes and boxes have only the one.
    Drawable For(const engine::MeshRenderer& renderer, bool coarse = false);
    // Drops copies of meshes that are gone; call once a frame.
    void Prune();
    size_t meshCopies() const { return meshes_.size(); }

private:
    struct MeshCopy {
        std::weak_ptr<engine::Mesh> source;
        unsigned version = 0;
        std::unique_ptr<GpuMesh> gpu;
        engine::Vector3 centre;
        float radius = 0;
        bool facesDoubled = false;
    };
    std::map<std::pair<int, bool>, std::unique_ptr<GpuMesh>> primitives_;
    std::map<std::tuple<int, int, int, bool>, std::unique_ptr<GpuMesh>> capsules_;
    std::unordered_map<const engine::Mesh*, MeshCopy> meshes_;
};

}  // namespace render
