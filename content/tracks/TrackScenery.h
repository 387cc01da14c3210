#pragma once

#include "content/tracks/TrackLayout.h"

namespace engine {
class Scene;
class Transform;
}

namespace content {

// What stands beside a track, as the layout's scenery asks for: trees in the fields, tyre
// stacks behind the walls on the outside of the bends, grandstands by the start, advertising
// boards facing the road. All of it is off the road and drawn as one mesh; nothing of it
// collides (the walls keep the trucks in). Placed by the layout's own seed, so a track always
// looks the same and the match's random numbers are untouched.
void BuildScenery(engine::Scene& scene, const TrackLayout& layout, engine::Transform* root);

}  // namespace content
