#pragma once
#include <memory>

namespace engine {
class GameObject;
class Mesh;
}

namespace content {

struct TruckLook;

// What a truck looks like, built as one mesh on its body object (centred on the body's
// collider): a ladder frame, a cab with windscreen, side windows, mirrors, grille, head and
// tail lights and bumpers, an exhaust stack, and behind the cab the load bed of its kind.
void AddTruckBody(engine::GameObject& body, const TruckLook& look);

// A wheel on the object the vehicle kit turns and steers: tyre, rim and spokes, so its turning
// shows. The axle runs along x.
void AddWheelLook(engine::GameObject& tyre);

// The body mesh of a look (made once per look and shared by every copy of the truck).
std::shared_ptr<engine::Mesh> TruckBodyMesh(const TruckLook& look);

}  // namespace content
