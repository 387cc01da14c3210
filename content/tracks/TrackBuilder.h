#pragma once
#include <vector>

#include "content/tracks/TrackLayout.h"

namespace engine {
class GameObject;
class Scene;
}
namespace vehicle {
class WaypointsContainer;
}

namespace content {

// The objects of a track in a scene: the road and walls as one static mesh, the ground
// around it, the race waypoints, the bot lines and empty objects for the places.
struct BuiltTrack {
    engine::GameObject* root = nullptr;
    engine::GameObject* road = nullptr;
    vehicle::WaypointsContainer* waypoints = nullptr;
    std::vector<vehicle::WaypointsContainer*> botRoutes;
    std::vector<engine::GameObject*> spawnPoints;
    std::vector<engine::GameObject*> botStarts;
    std::vector<engine::GameObject*> respawnPoints;
    engine::GameObject* finishLine = nullptr;
};

BuiltTrack BuildTrack(engine::Scene& scene, const TrackLayout& layout);

// The road surface and the walls of both edges as triangles (for the collider and the view).
void TrackMesh(const TrackLayout& layout, std::vector<engine::Vector3>& vertices, std::vector<int>& triangles);

}  // namespace content
