#include "content/scenes/GarageSet.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/scenes/MatchPresentation.h"
#include "content/templates/GarageData.h"
#include "content/templates/TruckPresentation.h"
#include "content/templates/TruckTemplates.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/menus/ActiveWhileEnabled.h"
#include "game/menus/VehicleMenuManager.h"
#include "game/presentation/DisplayTruckAnimator.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Vector3;

constexpr const char* kSetName = "GarageSet";
constexpr const char* kTargetName = "GarageDriveOffPoint";
constexpr const char* kPadlockSprite = "UI/Padlock";

// The bay where the shown truck stands; trucks face +x, towards the door.
constexpr Vector3 kBay = VehicleMenuManager::kParkingPosition;
// A parked truck's root rests this far above the floor on its springs.
constexpr float kRideHeight = 0.02f;
constexpr float kFloor = kBay.y - kRideHeight;
constexpr float kBackWall = -16, kDoor = 12, kHalfWidth = 14, kWallHeight = 7;
constexpr float kDriveOff = 24;  // from the bay to the point beyond the door

const Color kConcrete{0.46f, 0.45f, 0.43f, 1};
const Color kWall{0.30f, 0.31f, 0.33f, 1};
const Color kSteel{0.16f, 0.17f, 0.19f, 1};
const Color kBayPaint{0.95f, 0.72f, 0.12f, 1};

Vector3 bay(float along, float up, float across) { return kBay + Vector3{along, up, across}; }

GameObject* solid(GameObject& parent, const std::string& name, PrimitiveType shape, Vector3 at, Vector3 size,
                  Color colour) {
    GameObject* o = parent.scene().CreateGameObject(name, &parent.transform());
    o->transform().setPosition(at);
    o->AddComponent<engine::MeshRenderer>(shape, size, colour);
    return o;
}

// A solid that trucks stand on or bump into.
GameObject* slab(GameObject& parent, const std::string& name, Vector3 at, Vector3 size, Color colour) {
    GameObject* o = solid(parent, name, PrimitiveType::Box, at, size, colour);
    o->AddComponent<engine::BoxCollider>()->setSize(size);
    return o;
}

// A white padlock on a clear ground: shackle, body and keyhole.
void registerPadlock() {
    constexpr int kW = 48, kH = 56;
    std::vector<std::uint8_t> rgba(kW * kH * 4, 0);
    auto paint = [&](int x, int y, std::uint8_t v) {
        std::uint8_t* p = &rgba[static_cast<size_t>((y * kW + x) * 4)];
        p[0] = p[1] = p[2] = v;
        p[3] = 255;
    };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float dx = static_cast<float>(x) - 23.5f, dy = static_cast<float>(y) - 22.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const bool shackle = y <= 22 && r >= 12 && r <= 18;
            const bool body = y >= 22 && y < kH && x >= 4 && x < kW - 4;
            const bool keyhole = (std::hypot(dx, static_cast<float>(y) - 35) <= 4) || (std::fabs(dx) <= 1.5f && y >= 35 && y <= 45);
            if (body && keyhole) paint(x, y, 40);
            else if (body || (shackle && y >= 4)) paint(x, y, 235);
        }
    engine::Resources::Register<engine::Sprite>(kPadlockSprite,
                                                engine::Sprite::FromPixels(kPadlockSprite, kW, kH, std::move(rgba)));
}

void buildHall(GameObject& set) {
    const float length = kDoor - kBackWall;
    const float middle = (kDoor + kBackWall) / 2;
    slab(set, "HallFloor", bay(middle, -kRideHeight - 0.5f, 0), {length, 1, 2 * kHalfWidth}, kConcrete);
    // the apron outside the door, far enough for a truck to drive off
    slab(set, "Apron", bay(kDoor + 10, -kRideHeight - 0.5f, 0), {20, 1, 2 * kHalfWidth}, kConcrete * 0.9f);
    slab(set, "BackWall", bay(kBackWall - 0.25f, kWallHeight / 2 - kRideHeight, 0), {0.5f, kWallHeight, 2 * kHalfWidth + 1},
         kWall);
    for (float side : {-1.0f, 1.0f})
        slab(set, side < 0 ? "LeftWall" : "RightWall", bay(middle, kWallHeight / 2 - kRideHeight, side * (kHalfWidth + 0.25f)),
             {length, kWallHeight, 0.5f}, kWall);
    // the roof, and the door's frame
    solid(set, "Roof", PrimitiveType::Box, bay(middle, kWallHeight - kRideHeight + 0.2f, 0), {length + 1, 0.4f, 2 * kHalfWidth + 1},
          kSteel);
    for (float side : {-1.0f, 1.0f})
        solid(set, "DoorPost", PrimitiveType::Box, bay(kDoor, kWallHeight / 2 - kRideHeight, side * (kHalfWidth - 0.3f)),
              {0.6f, kWallHeight, 0.6f}, kSteel);
    solid(set, "DoorLintel", PrimitiveType::Box, bay(kDoor, kWallHeight - kRideHeight - 0.4f, 0), {0.6f, 0.8f, 2 * kHalfWidth},
          kSteel);
    // the bay's painted outline
    const float bayLength = 8, bayWidth = 3.8f;
    for (float side : {-1.0f, 1.0f}) {
        solid(set, "BayLine", PrimitiveType::Box, bay(0, -kRideHeight + 0.01f, side * bayWidth / 2), {bayLength, 0.02f, 0.15f},
              kBayPaint);
        solid(set, "BayLine", PrimitiveType::Box, bay(side * bayLength / 2, -kRideHeight + 0.01f, 0), {0.15f, 0.02f, bayWidth},
              kBayPaint);
    }
    // tyre stacks and a tool bench along the walls
    for (float at : {-12.0f, -9.0f})
        for (int k = 0; k < 4; ++k)
            solid(set, "Tyre", PrimitiveType::Cylinder, bay(at, 0.2f + 0.4f * static_cast<float>(k), kHalfWidth - 1.2f),
                  {1.1f, 0.38f, 1.1f}, {0.08f, 0.08f, 0.09f, 1});
    solid(set, "Bench", PrimitiveType::Box, bay(-4, 0.5f, -kHalfWidth + 0.8f), {4, 1, 1.2f}, {0.42f, 0.28f, 0.16f, 1});
    solid(set, "Toolboard", PrimitiveType::Box, bay(-4, 2.2f, -kHalfWidth + 0.05f), {4, 1.6f, 0.1f}, {0.7f, 0.16f, 0.12f, 1});
    // warm lamps under the girders
    for (float at : {-7.0f, 0.0f, 7.0f}) {
        GameObject* lamp = solid(set, "Lamp", PrimitiveType::Box, bay(at, kWallHeight - 1.6f, -3.5f), {1.6f, 0.15f, 0.5f},
                                 {1, 0.92f, 0.75f, 1});
        auto* glow = lamp->GetComponent<engine::MeshRenderer>();
        glow->material.unlit = true;
        auto* light = lamp->AddComponent<engine::Light>();
        light->type = engine::Light::Type::Point;
        light->color = {1, 0.86f, 0.66f, 1};
        light->intensity = 2.2f;
        light->range = 18;
    }
    // and a floodlight on the camera's side, so the bay's truck shows its flank and its nose
    auto* flood = set.scene().CreateGameObject("Floodlight", &set.transform())->AddComponent<engine::Light>();
    flood->transform().setPosition(bay(5, 3, -8));
    flood->type = engine::Light::Type::Point;
    flood->color = {1, 0.95f, 0.88f, 1};
    flood->intensity = 1.6f;
    flood->range = 16;
}

// The hall's camera: in front of the bay and to the right, so that the truck stands in the
// part of the picture the garage screen's column leaves free.
void buildCamera(GameObject& set) {
    GameObject* camera = set.scene().CreateGameObject("GarageCamera", &set.transform());
    camera->transform().setPosition(bay(8.5f, 3.0f, -10.5f));
    camera->transform().LookAt(bay(-3.2f, 0.9f, 2.0f));
    auto* c = camera->AddComponent<engine::Camera>();
    c->depth = 1;  // over the yard's camera while the hall shows
    c->fieldOfView = 42;
}

// The five display trucks, all parked on the bay and switched off: the garage shows one.
std::vector<GameObject*> buildTrucks(GameObject& set) {
    engine::Scene& scene = set.scene();
    std::vector<GameObject*> trucks;
    for (size_t i = 0; i < kGarageTrucks.size(); ++i) {
        scene.BeginConstruction();
        GameObject* truck = scene.CreateGameObject(kGarageTrucks[i].name, &set.transform());
        truck->transform().setPosition(kBay);  // facing +x: the door
        truck->transform().setRotation(engine::Quaternion::Euler(0, 90, 0));
        BuildGarageTruckLooks(*truck, i);
        truck->tag = "Untagged";  // not a player's truck
        AddMenuSkidMarks(*truck);
        truck->AddComponent<DisplayTruckAnimator>();
        truck->SetActive(false);
        scene.EndConstruction();
        trucks.push_back(truck);
    }
    return trucks;
}

}  // namespace

void BuildGarageSet(engine::Scene& scene) {
    registerPadlock();
    GameObject* set = scene.CreateGameObject(kSetName);
    buildHall(*set);
    buildCamera(*set);
    GameObject* marks = AddMenuSkidmarkStore(scene);
    marks->transform().SetParent(&set->transform(), true);
    buildTrucks(*set);
    GameObject* target = scene.CreateGameObject(kTargetName, &set->transform());
    target->transform().setPosition(bay(kDriveOff, 0, 0));
    set->SetActive(false);
}

void ConnectGarageSet(engine::Scene& scene) {
    GameObject* set = nullptr;
    for (GameObject* root : scene.RootObjects())
        if (root->name == kSetName) set = root;  // switched off: Find would not see it
    auto* garage = scene.FindObjectOfType<VehicleMenuManager>(true);
    if (!set || !garage) {
        engine::Debug::LogError("interface: no garage screen or no truck hall to connect");
        return;
    }
    garage->GarageCars.clear();
    for (const GarageTruck& t : kGarageTrucks)
        if (engine::Transform* truck = set->transform().Find(t.name)) garage->GarageCars.emplace_back(&truck->gameObject());
    if (engine::Transform* target = set->transform().Find(kTargetName))
        garage->target = engine::Ref<GameObject>(&target->gameObject());
    // The hall shows with the garage screen. Enabled after the controller, it switches on
    // the hall with the truck the controller brought out in it.
    auto* hall = garage->gameObject().AddComponent<ActiveWhileEnabled>();
    hall->objects.emplace_back(set);
    if (garage->gameObject().activeInHierarchy()) set->SetActive(true);
}

}  // namespace content
