#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
class Mesh;
class MeshRenderer;
}  // namespace engine

// The scene's tyre marks: a ring buffer of `maxMarks` mark sections, made once when the
// object is created, and one mesh of quads in world coordinates drawn by the renderer on the
// same object. A wheel chains each section to its previous one (the index AddSkidMark gave
// it); -1 starts a new strip. After every frame in which marks were added the mesh is rebuilt,
// once, from the sections whose previous section is still in the buffer.
class TrackSkidmarks : public engine::Component {
public:
    struct markSection {
        engine::Vector3 pos;
        engine::Vector3 normal;
        engine::Vector4 tangent;
        engine::Vector3 posl, posr;
        float intensity = 0;
        std::int32_t lastIndex = -1;
    };

    std::int32_t maxMarks = 1024;
    float markWidth = 0.275f;
    float groundOffset = 0.02f;
    std::int32_t numMarks = 0;
    std::vector<markSection> skidmarks;
    bool updated = false;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // Adds a section at `pos`, lifted along `normal`, and returns its index; -1 (nothing
    // added) for a negative intensity. Intensities above 1 count as 1.
    std::int32_t AddSkidMark(const engine::Vector3& pos, const engine::Vector3& normal, float intensity,
                             std::int32_t lastIndex);

    const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }
    // Sections drawn by the last rebuild (one quad each).
    int quadCount() const { return quads_; }
    int rebuilds() const { return rebuilds_; }

private:
    markSection& slot(std::int32_t index) { return skidmarks[static_cast<size_t>(index % maxMarks)]; }
    bool linked(const markSection& s) const { return s.lastIndex != -1 && s.lastIndex > numMarks - maxMarks; }
    void rebuild();

    std::shared_ptr<engine::Mesh> mesh_;
    // The mesh's parts, built here and copied into the mesh's own storage: neither side
    // allocates once both have grown to the buffer's size.
    std::vector<engine::Vector3> vertices_, normals_;
    std::vector<engine::Vector4> tangents_;
    std::vector<engine::Color> colors_;
    std::vector<engine::Vector2> uvs_;
    std::vector<int> triangles_;
    int quads_ = 0;
    int rebuilds_ = 0;
};
