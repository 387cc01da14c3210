#pragma once
#include <string>
#include <vector>

#include "content/tracks/TrackLayout.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}
namespace vehicle {
class WaypointsContainer;
}

namespace content {

// The objects of a track in a scene: the road and the walls as static meshes, the ground
// around it, what stands beside the road, the race waypoints, the bot lines and empty objects
// for the places.
struct BuiltTrack {
    engine::GameObject* root = nullptr;
    engine::GameObject* road = nullptr;   // the road surface ("Road")
    engine::GameObject* walls = nullptr;  // both edges' walls ("Walls")
    vehicle::WaypointsContainer* waypoints = nullptr;
    std::vector<vehicle::WaypointsContainer*> botRoutes;
    std::vector<engine::GameObject*> spawnPoints;
    std::vector<engine::GameObject*> botStarts;
    std::vector<engine::GameObject*> respawnPoints;
    engine::GameObject* finishLine = nullptr;
};

BuiltTrack BuildTrack(engine::Scene& scene, const TrackLayout& layout);

// The object of bot line `i` ("BotRoute0", ...): a waypoint every few metres along the road,
// where the race waypoints are a handful a lap.
std::string BotRouteName(size_t i);

// The sun and the air of a track's scene (sky colours, ambient light, fog).
void BuildSky(engine::Scene& scene, const TrackLayout& layout);

// The road surface between the walls, following heights and banking, as triangles.
void RoadMesh(const TrackLayout& layout, std::vector<engine::Vector3>& vertices, std::vector<int>& triangles);
// Both walls along the road's edges as triangles.
void WallMesh(const TrackLayout& layout, std::vector<engine::Vector3>& vertices, std::vector<int>& triangles);

// For each centre-line point, whether it runs over a lower part of the same road (a bridge):
// nothing may reach down to the ground there.
std::vector<bool> PassesOverRoad(const TrackLayout& layout);

}  // namespace content
