#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

struct TrackLayout;

// What a track tells the drivers and the map beyond its road: the bots' brake zones on its
// sharp bends (found from the centre line, or listed by the layout file) and the outline the
// minimap draws. Put under the track's root object by the track builder.
void AddTrackGuides(engine::Scene& scene, const TrackLayout& layout, engine::GameObject& trackRoot);

}  // namespace content
