/*
 * Adds to a built match scene the parts that shape how it looks: a mesh object for tyre marks, a
 * follow component on the vehicle camera's object, a zoom on each level's listed cameras and a
 * screen area for the minimap. The last three look up objects already in the scene and add nothing
 * when these are absent, so they depend on the track, cameras and HUD having been built first. The
 * menu variant makes the same kind of mark object with other components and returns it to the
 * caller.
 */
#include "content/scenes/MatchPresentation.h"

#include "content/ui/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "game/hud/HudMenuManager.h"
#include "game/presentation/CarSmoothFollow.h"
#include "game/presentation/FieldOfViewWithTime.h"
#include "game/presentation/SkidmarksManagerView.h"
#include "game/presentation/TrackSkidmarks.h"
#include "game/race/Level.h"
#include "kits/minimap/MiniMap.h"
#include "kits/vehicle/SkidmarksManager.h"
#include "kits/vehicle/VehicleCamera.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Ref;

// Tyre marks: black, as see-through as the vertices' alpha says, untouched by the light.
engine::MeshRenderer* markRenderer(GameObject& o) {
    auto* r = o.AddComponent<engine::MeshRenderer>();
    r->material.color = engine::Color::white();
    r->material.transparent = true;
    r->material.unlit = true;
    return r;
}

void addChaseCamera(engine::Scene& scene) {
    auto* rig = scene.FindObjectOfType<vehicle::VehicleCamera>(true);
    if (!rig) return;
    auto* follow = rig->gameObject().AddComponent<CarSmoothFollow>();
    // A truck's chase view: a little above the cab, looking at its roof, further back at speed.
    follow->distance = 10;
    follow->height = 3.8f;
    follow->heightDamping = 3;
    follow->lookAtHeight = 1.6f;
    follow->distanceSnapTime = 0.6f;
    follow->distanceMultiplier = 0.07f;
}

// Each intro camera opens narrow and widens to the full view in its two seconds.
void addIntroZoom(engine::Scene& scene) {
    for (Level* level : scene.FindObjectsOfType<Level>(true))
        for (const Ref<GameObject>& cameraObject : level->CamerasList) {
            // An entry can be an empty reference or an object without a Camera; both are skipped
            // before any zoom is added.
            GameObject* o = cameraObject.get();
            auto* camera = o ? o->GetComponent<engine::Camera>() : nullptr;
            if (!camera) continue;
            auto* zoom = o->AddComponent<FieldOfViewWithTime>();
            zoom->camera = Ref<engine::Camera>(camera);
            zoom->StartFielOfView = 40;
            zoom->mutiFactor = 1;
        }
}

void addMinimapArea(engine::Scene& scene) {
    auto* map = scene.FindObjectOfType<minimap::MiniMap>(true);
    auto* hud = scene.FindObjectOfType<HudMenuManager>(true);
    // Both are needed before anything is created: the area goes below the HUD's transform and is
    // then handed to the map.
    if (!map || !hud) return;
    map->size = 300;
    GameObject* area = ui::Element(hud->transform(), "MiniMap", ui::kTopLeft, {20, -145}, {220, 220});
    map->screenArea = Ref<engine::RectTransform>(area->GetComponent<engine::RectTransform>());
}

}  // namespace

void AddMatchPresentation(engine::Scene& scene) {
    GameObject* marks = scene.CreateGameObject("Skidmarks");
    markRenderer(*marks);
    marks->AddComponent<TrackSkidmarks>()->markWidth = 0.5f;  // a truck tyre's tread
    addChaseCamera(scene);
    addIntroZoom(scene);
    addMinimapArea(scene);
}

GameObject* AddMenuSkidmarkStore(engine::Scene& scene) {
    GameObject* marks = scene.CreateGameObject("Skidmarks");
    markRenderer(*marks);
    marks->AddComponent<vehicle::SkidmarksManager>();
    marks->AddComponent<SkidmarksManagerView>();
    return marks;
}

}  // namespace content
