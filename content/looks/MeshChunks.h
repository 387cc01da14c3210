#pragma once
#include <string>
#include <vector>

#include "content/looks/MeshBuilder.h"

namespace engine {
class Scene;
class Transform;
}

namespace content {

// Solids along a track gathered into stretches of `pointsPerChunk` centre-line points, one mesh
// each: the renderer then leaves out the stretches that are behind the camera or far from it,
// and only the stretches near the camera draw into the shadow map.
class MeshChunks {
public:
    MeshChunks(size_t centreLinePoints, size_t pointsPerChunk);

    // The builder of the stretch that holds centre-line point `index` (wrapped).
    MeshBuilder& at(size_t index);
    // One object with a renderer per stretch that holds anything, named `name` + its number.
    void Emit(engine::Scene& scene, engine::Transform* parent, const std::string& name) const;

private:
    size_t points_, perChunk_;
    std::vector<MeshBuilder> chunks_;
};

}  // namespace content
