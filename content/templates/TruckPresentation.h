#pragma once

namespace engine {
class GameObject;
}

namespace content {

struct TruckLook;

// What a match truck shows beyond its body: tyre marks from every wheel, its dot on the
// minimap in its paint, and the cab seen from the hood view (a dashboard, steering wheel,
// bonnet and pillars, with the driver's animation) while the body is hidden. Called once the
// truck's body, cab and wheels are built.
void AddTruckPresentation(engine::GameObject& root, const TruckLook& look);

// A truck shown in the menus (the garage's display trucks) marks the floor from every wheel
// on the vehicle kit's skid-mark manager, in place of the match's marks; its own sliding marks
// are left out so that none are drawn twice.
void AddMenuSkidMarks(engine::GameObject& truck);

}  // namespace content
