/*
 * Sorts a track's solids into one mesh builder per stretch of centre line, then turns the filled
 * builders into scene objects.
 */
#include "content/looks/MeshChunks.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/graphics/MeshRenderer.h"

namespace content {

// The minimum of 1 avoids dividing by zero. Rounding up gives 100 points in stretches of 30 four
// builders, the last covering 10 points.
MeshChunks::MeshChunks(size_t centreLinePoints, size_t pointsPerChunk)
    : points_(std::max<size_t>(centreLinePoints, 1)),
      perChunk_(std::max<size_t>(pointsPerChunk, 1)),
      chunks_((points_ + perChunk_ - 1) / perChunk_) {}

MeshBuilder& MeshChunks::at(size_t index) { return chunks_[(index % points_) / perChunk_]; }

void MeshChunks::Emit(engine::Scene& scene, engine::Transform* parent, const std::string& name) const {
    for (size_t k = 0; k < chunks_.size(); ++k) {
        // A skipped stretch still uses up its number, so the names can have gaps.
        if (chunks_[k].empty()) continue;
        std::string label = name + std::to_string(k);
        scene.CreateGameObject(label, parent)->AddComponent<engine::MeshRenderer>()->mesh = chunks_[k].Build(label);
    }
}

}  // namespace content
