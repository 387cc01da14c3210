/*
 * Builds one fixed picture out of primitive shapes, so that tests and measurements start from the
 * same view. BuildArena fills the scene it is given by way of AddSolid, AddTruck and AddLabel,
 * then returns an Arena pointing at the parts a caller may want to change or look for. Sizes,
 * places and colours are constants with nothing random among them. The functions only create
 * objects; running and drawing the scene is left to the caller.
 */
#pragma once
// A small arena for drawing tests and the frame-rate benchmark: ground, a road with walls,
// three trucks, the sun, a chase camera, smoke, and a race HUD.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleRenderer.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace rendertest {

using namespace engine;

// Plain pointers to objects made through the scene; the struct frees nothing, so it must not be
// used after they are gone. The player's truck is trucks[0], followed by the two rivals.
struct Arena {
    std::vector<GameObject*> trucks;
    Camera* camera = nullptr;
    Canvas* hud = nullptr;
    Text* position = nullptr;  // top left
    Text* lap = nullptr;       // top right
    Image* health = nullptr;   // bottom left, half full
};

// The place is local to the parent, so the parts of a truck are given relative to the truck and
// follow it when it moves or turns.
inline MeshRenderer* AddSolid(Scene& scene, const std::string& name, Transform* parent, PrimitiveType shape,
                              Vector3 at, Vector3 size, Color color) {
    GameObject* o = scene.CreateGameObject(name, parent);
    o->transform().setLocalPosition(at);
    return o->AddComponent<MeshRenderer>(shape, size, color);
}

// The truck's origin lies at ground level between the wheels, and yaw is in degrees. The body
// spans heights 0.5 to 1.7 and the cab 1.5 to 2.5, so the two overlap and leave no gap.
inline GameObject* AddTruck(Scene& scene, const std::string& name, Vector3 at, float yaw, Color paint) {
    GameObject* truck = scene.CreateGameObject(name);
    truck->transform().setPosition(at);
    truck->transform().setEulerAngles({0, yaw, 0});
    Transform* t = &truck->transform();
    AddSolid(scene, "Body", t, PrimitiveType::Box, {0, 1.1f, -0.4f}, {2.4f, 1.2f, 4.2f}, paint);
    AddSolid(scene, "Cab", t, PrimitiveType::Box, {0, 2.0f, 1.0f}, {2.2f, 1.0f, 1.6f}, {0.15f, 0.17f, 0.2f, 1});
    AddSolid(scene, "Bumper", t, PrimitiveType::Box, {0, 0.7f, 2.1f}, {2.5f, 0.4f, 0.3f}, {0.75f, 0.75f, 0.7f, 1});
    for (float x : {-1.25f, 1.25f})
        for (float z : {-1.6f, 1.4f}) {
            // The height of 0.55 is half the wheel's diameter of 1.1, so the tyre just touches the
            // ground when the truck stands at y = 0.
            MeshRenderer* wheel =
                AddSolid(scene, "Wheel", t, PrimitiveType::Cylinder, {x, 0.55f, z}, {1.1f, 0.5f, 1.1f}, {0.08f, 0.08f, 0.09f, 1});
            // The cylinder is made upright, 0.5 high; a quarter turn about z lays its axis across
            // the truck, and the 0.5 becomes the wheel's width.
            wheel->transform().setLocalEulerAngles({0, 0, 90});
        }
    return truck;
}

// The object is named after its first text, and keeps that name if the label's text is changed
// later.
inline Text* AddLabel(Scene& scene, GameObject& parent, const std::string& text, Vector2 anchor, Vector2 position,
                      Vector2 size, Color color, int fontSize, TextAnchor alignment) {
    GameObject* o = scene.CreateGameObject(text, &parent.transform());
    o->AddComponent<RectTransform>()->Place(anchor, position, size);
    auto* label = o->AddComponent<Text>();
    label->text = text;
    label->color = color;
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->fontStyle = FontStyle::Bold;
    return label;
}

// Colours the tests look for on screen.
constexpr Color kPositionInk{1.0f, 0.1f, 0.85f, 1};
// No solid in the arena is painted in these inks, so pixels near them can be put down to the HUD.
constexpr Color kLapInk{0.1f, 1.0f, 0.2f, 1};
constexpr Color kHealthFill{0.0f, 0.9f, 1.0f, 1};

inline Arena BuildArena(Scene& scene) {
    Arena a;
    scene.CreateGameObject("Air")->AddComponent<RenderSettings>();
    GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform().setEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->color = {1, 0.95f, 0.85f, 1};

    AddSolid(scene, "Ground", nullptr, PrimitiveType::Plane, {0, 0, 0}, {400, 1, 400}, {0.52f, 0.45f, 0.34f, 1});
    // The top lies 0.04 above the ground plane; at the same height the two surfaces would flicker
    // through each other.
    AddSolid(scene, "Road", nullptr, PrimitiveType::Box, {0, 0.02f, 60}, {16, 0.04f, 260}, {0.22f, 0.22f, 0.24f, 1});
    for (int i = 0; i < 26; ++i) {
        // Pieces 10 long at centres from -60 to 190 join into walls from -65 to 195. Even ones are
        // white and odd ones red, and their inner faces at 8.5 from the middle leave 0.5 beside
        // the 16 wide road.
        float z = -60 + static_cast<float>(i) * 10;
        Color stripe = i % 2 ? Color{0.85f, 0.1f, 0.1f, 1} : Color{0.92f, 0.92f, 0.92f, 1};
        AddSolid(scene, "WallL", nullptr, PrimitiveType::Box, {-9, 0.6f, z}, {1, 1.2f, 10}, stripe);
        AddSolid(scene, "WallR", nullptr, PrimitiveType::Box, {9, 0.6f, z}, {1, 1.2f, 10}, stripe);
    }
    AddSolid(scene, "Rock", nullptr, PrimitiveType::Sphere, {-26, 2, 40}, {9, 5, 7}, {0.45f, 0.4f, 0.36f, 1});
    AddSolid(scene, "Tank", nullptr, PrimitiveType::Capsule, {22, 3, 30}, {4, 8, 4}, {0.6f, 0.62f, 0.2f, 1});

    a.trucks.push_back(AddTruck(scene, "Player", {0, 0, 0}, 0, {0.85f, 0.12f, 0.1f, 1}));
    a.trucks.push_back(AddTruck(scene, "Rival 1", {-4.5f, 0, 9}, 4, {0.1f, 0.3f, 0.9f, 1}));
    a.trucks.push_back(AddTruck(scene, "Rival 2", {4.5f, 0, 16}, -6, {0.95f, 0.7f, 0.05f, 1}));

    // A child of the player's truck, so the smoke's source moves with it.
    GameObject* smoke = scene.CreateGameObject("Smoke", &a.trucks[0]->transform());
    smoke->transform().setLocalPosition({0.8f, 2.2f, -2.6f});
    auto* ps = smoke->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->startLifetime = 1.5f;
    auto* look = smoke->AddComponent<ParticleRenderer>();
    look->rate = 40;
    look->speed = 1.5f;
    look->gravity = -0.5f;

    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition({0, 5, -12});
    // The camera sits 12 behind the player's truck and 5 up, and aims at a point 8 ahead of it,
    // which brings the rivals at 9 and 16 into view as well.
    cam->transform().LookAt(Vector3{0, 1.2f, 8});
    a.camera = cam->AddComponent<Camera>();

    GameObject* canvas = scene.CreateGameObject("HUD");
    canvas->AddComponent<RectTransform>();
    a.hud = canvas->AddComponent<Canvas>();
    // Offsets count from the anchored corner with y upwards, so labels at the top need a negative
    // y, and the one on the right a negative x, to come inside the screen.
    a.position = AddLabel(scene, *canvas, "1/3", {0, 1}, {110, -60}, {180, 90}, kPositionInk, 64, TextAnchor::MiddleLeft);
    a.lap = AddLabel(scene, *canvas, "LAP 2/3", {1, 1}, {-150, -50}, {260, 70}, kLapInk, 40, TextAnchor::MiddleRight);
    GameObject* bar = scene.CreateGameObject("Health", &canvas->transform());
    bar->AddComponent<RectTransform>()->Place({0, 0}, {180, 40}, {300, 30});
    a.health = bar->AddComponent<Image>();
    a.health->color = kHealthFill;
    a.health->type = ImageType::Filled;
    a.health->fillMethod = FillMethod::Horizontal;
    // Half of the bar's 300 width is filled, so about 150 should show in the fill colour.
    a.health->setFillAmount(0.5f);
    return a;
}

}  // namespace rendertest
