/*
 * Adds tyre marks, a minimap icon and the hood view to a truck that is already built. The hood
 * view gets two lists: the body's renderers, and the inactive cockpit built here to take their
 * place. The menu variant runs afterwards on a finished truck and swaps the wheels' marks. Both
 * entry points find the wheels by component, so wheels added later get no marks.
 */
#include "content/templates/TruckPresentation.h"

#include <string>

#include "content/templates/TruckTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/graphics/MeshRenderer.h"
#include "game/presentation/CockpitSteeringWheel.h"
#include "game/presentation/HoodCameraManager.h"
#include "game/presentation/MenuVehicleSkidMarks.h"
#include "game/presentation/SkidmarkWheel.h"
#include "kits/minimap/MiniMapIcon.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/CarWheel.h"
#include "kits/vehicle/DriverCharacter.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

// Where the kit camera's hood view looks from, in the truck's frame.
constexpr Vector3 kEye{0, 2.3f, 1.4f};
const Color kDashboard{0.09f, 0.09f, 0.1f, 1};

// The child takes its parent's layer at this moment, so the parent's layer must be set first. The
// size goes to the renderer and not to the transform's scale, so offsets of further children stay
// unscaled.
GameObject* part(GameObject& parent, const char* name, PrimitiveType shape, Vector3 size, Color colour, Vector3 at) {
    GameObject* o = parent.scene().CreateGameObject(name, &parent.transform());
    o->layer = parent.layer;
    o->transform().setLocalPosition(at);
    o->AddComponent<engine::MeshRenderer>(shape, size, colour);
    return o;
}

// The steering wheel: a rim on a pivot tilted towards the driver, with a spoke across it so
// its turning shows.
void addSteeringWheel(GameObject& cockpit) {
    GameObject* pivot = cockpit.scene().CreateGameObject("SteeringColumn", &cockpit.transform());
    pivot->transform().setLocalPosition(kEye + Vector3{0, -0.44f, 0.62f});
    // The tilt is on the pivot, so the wheel's own rotation starts at zero and turning it leaves
    // the tilt alone.
    pivot->transform().setLocalRotation(engine::Quaternion::Euler(-60, 0, 0));
    GameObject* wheel = part(*pivot, "SteeringWheel", PrimitiveType::Cylinder, {0.38f, 0.04f, 0.38f},
                             Color(0.16f, 0.16f, 0.18f, 1), {});
    wheel->AddComponent<CockpitSteeringWheel>();
    part(*wheel, "Spoke", PrimitiveType::Box, {0.34f, 0.05f, 0.05f}, Color(0.55f, 0.55f, 0.58f, 1), {0, 0.02f, 0});
}

// The cab from inside: what the hood view shows in place of the body.
GameObject* buildCockpit(GameObject& root, const TruckLook& look) {
    GameObject* cockpit = root.scene().CreateGameObject("Cockpit", &root.transform());
    cockpit->layer = root.layer;
    const Color paint{look.r, look.g, look.b, 1};
    part(*cockpit, "Dashboard", PrimitiveType::Box, {look.width * 0.88f, 0.28f, 0.5f}, kDashboard,
         kEye + Vector3{0, -0.66f, 1.0f});
    // The bonnet runs from 0.9 ahead of the eye to the truck's nose: for a length of 6, from z 2.3
    // to 3. A truck of 4.6 or shorter would leave it no length.
    const float bonnetStart = kEye.z + 0.9f, front = look.length / 2;
    part(*cockpit, "Bonnet", PrimitiveType::Box, {look.width * 0.94f, 0.3f, front - bonnetStart}, paint,
         {0, kEye.y - 0.72f, (bonnetStart + front) / 2});
    for (float side : {-1.0f, 1.0f})
        part(*cockpit, side < 0 ? "LeftPillar" : "RightPillar", PrimitiveType::Box, {0.1f, 1.0f, 0.12f},
             paint * 0.7f, kEye + Vector3{side * look.width * 0.45f, 0.05f, 1.0f});
    part(*cockpit, "RoofEdge", PrimitiveType::Box, {look.width * 0.92f, 0.12f, 0.5f}, paint * 0.7f,
         kEye + Vector3{0, 0.55f, 0.85f});
    addSteeringWheel(*cockpit);
    // Hidden from the start, since the truck is first seen from outside.
    cockpit->SetActive(false);
    return cockpit;
}

// The body's renderers: everything the truck draws except its tyres (seen from the cab as
// from outside) and the cockpit.
void collectBody(GameObject& o, const GameObject& cockpit, HoodCameraManager& hood) {
    // Returning here skips the whole subtree, so the tyre shapes below a wheel are left out too.
    // Without the cockpit test, the interior would be listed among the parts it replaces.
    if (&o == &cockpit || o.GetComponent<vehicle::CarWheel>()) return;
    for (engine::MeshRenderer* r : o.GetComponents<engine::MeshRenderer>()) hood.VehicleMain.emplace_back(r);
    for (engine::Transform* child : o.transform().children()) collectBody(child->gameObject(), cockpit, hood);
}

void addHoodView(GameObject& root, const TruckLook& look) {
    root.AddComponent<vehicle::DriverCharacter>();
    GameObject* cockpit = buildCockpit(root, look);
    auto* hood = root.AddComponent<HoodCameraManager>();
    // The list is taken once: renderers that join the truck after this call are not in it.
    collectBody(root, *cockpit, *hood);
    hood->hoodCameraEntities.emplace_back(cockpit);
}

}  // namespace

void AddTruckPresentation(GameObject& root, const TruckLook& look) {
    auto* car = root.GetComponent<vehicle::CarController>();
    for (vehicle::CarWheel* wheel : root.GetComponentsInChildren<vehicle::CarWheel>(true))
        wheel->gameObject().AddComponent<SkidmarkWheel>()->carController = engine::Ref<vehicle::CarController>(car);
    auto* icon = root.AddComponent<minimap::MiniMapIcon>();
    icon->colour = Color(look.r, look.g, look.b, 1);
    addHoodView(root, look);
}

// Also works on a truck without match marks or without a car controller; each is looked up and
// skipped if absent.
void AddMenuSkidMarks(GameObject& truck) {
    for (vehicle::CarWheel* wheel : truck.GetComponentsInChildren<vehicle::CarWheel>(true)) {
        // the match's marks have no store in the menus
        if (auto* matchMarks = wheel->gameObject().GetComponent<SkidmarkWheel>()) engine::Destroy(matchMarks);
        wheel->gameObject().AddComponent<MenuVehicleSkidMarks>();
    }
    if (auto* car = truck.GetComponent<vehicle::CarController>()) car->leavesSkidmarks = false;
}

}  // namespace content
