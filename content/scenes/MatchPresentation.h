#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content {

// The presentation of a match scene, added once the scene's track, cameras and HUD are built:
// the scene's tyre-mark store, the smooth chase camera on the kit camera rig, the intro
// cameras' widening fly-by, and the minimap's place on the HUD (under the lap and position).
void AddMatchPresentation(engine::Scene& scene);

// The menus' tyre-mark store: the vehicle kit's skid-mark manager, drawn as a dark mesh. The
// display trucks marking it carry AddMenuSkidMarks.
engine::GameObject* AddMenuSkidmarkStore(engine::Scene& scene);

}  // namespace content
