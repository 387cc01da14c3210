#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "kits/vehicle/SkidmarkMesh.h"

namespace vehicle {

// The scene's tyre marks: a ring buffer of mark sections (oldest overwritten first) and the
// mesh built from it once per frame in which marks were added. Each wheel keeps the index of
// its previous section and chains the next one to it; -1 starts a new strip.
class SkidmarksManager : public engine::Component {
public:
    int maxMarks = 1024;
    float markWidth = 0.35f;     // a truck tyre's width, metres
    float groundOffset = 0.02f;  // lift along the normal so marks do not flicker into the ground

    void Awake() override;
    void LateUpdate() override;

    // Adds a section; returns its index, or -1 (nothing added) for a negative intensity.
    // Intensities above 1 count as 1.
    int AddSkidMark(const engine::Vector3& position, const engine::Vector3& normal, float intensity,
                    int lastIndex);

    // Sections added so far (never reset).
    int markCount() const { return numMarks_; }
    const SkidmarkMesh& mesh() const { return mesh_; }
    // Rebuilds the mesh now if marks were added since the last build.
    void RebuildIfNeeded();

private:
    struct Section {
        engine::Vector3 pos, normal, left, right;
        float intensity = 0;
        int lastIndex = -1;
    };
    Section& slot(int index) { return sections_[static_cast<size_t>(index % maxMarks)]; }
    bool linked(const Section& s) const { return s.lastIndex != -1 && s.lastIndex >= numMarks_ - maxMarks; }

    std::vector<Section> sections_;
    SkidmarkMesh mesh_;
    int numMarks_ = 0;
    bool updated_ = false;
};

}  // namespace vehicle
